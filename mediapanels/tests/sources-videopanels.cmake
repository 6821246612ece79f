# The video, input, output and Windows Media panels' tests.
list(APPEND MEDIAPANELS_TEST_SOURCES tests/VideoPanelsTest.cpp tests/OutputPanelsTest.cpp)
