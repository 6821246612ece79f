# The container controller's cases beyond the output panels' tests.
list(APPEND MEDIAPANELS_TEST_SOURCES tests/VideoTypeControllerTest.cpp)
