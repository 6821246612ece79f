# The views over running tasks: the recording window.
list(APPEND GRAPHKIT_SOURCES RecordingWindow.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/RecordingWindowTest.cpp)
