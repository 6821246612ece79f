# The bridge between the media model and the graph administrators.
list(APPEND MEDIAPANELS_SOURCES DirectShowBridge.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/DirectShowBridgeTest.cpp)
