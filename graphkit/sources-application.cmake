# The application class of the programs that build graphs.
list(APPEND GRAPHKIT_SOURCES OstrelDirectShowApp.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/DirectShowAppTest.cpp)
