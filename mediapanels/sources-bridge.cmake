# The bridge between the media model and the graph administrators.
list(APPEND MEDIAPANELS_SOURCES DirectShowBridge.cpp)
# The tests run real graphs: the filter modules registered in a registry of the test's own (graphkit's
# engine fixture), the test media and ffprobe.
list(APPEND MEDIAPANELS_TEST_SOURCES tests/DirectShowBridgeTest.cpp
     ${PROJECT_SOURCE_DIR}/graphkit/tests/EngineFixture.cpp
     ${PROJECT_SOURCE_DIR}/platform/dshow/filters/tests/MediaProbe.cpp)
list(APPEND MEDIAPANELS_TEST_LIBS dshowtesting)
