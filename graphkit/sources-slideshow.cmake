# The slide-show tasks: played, or written to a video file.
list(APPEND GRAPHKIT_SOURCES SlideShowAdministrator.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/SlideShowTest.cpp)
