# The preview panel and the aspect-ratio panel beside it.
list(APPEND MEDIAPANELS_SOURCES AspectRatioPanel.cpp PreviewResources.cpp VideoPanel.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/AspectRatioPanelTest.cpp tests/VideoPanelTest.cpp)
