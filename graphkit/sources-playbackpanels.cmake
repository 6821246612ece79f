# The transport bar and the plain seeker view over a followed graph.
list(APPEND GRAPHKIT_SOURCES PlayBackPanel.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/PlayBackPanelTest.cpp)
