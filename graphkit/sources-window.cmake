# The graph's event window.
list(APPEND GRAPHKIT_SOURCES DirectShowWindow.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/WindowTest.cpp)
