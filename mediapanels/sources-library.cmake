# mediapanels' start and stop and its resource table, joined from the areas' own tables.
list(APPEND MEDIAPANELS_SOURCES Mediapanels.cpp MediapanelsResources.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/MediapanelsResourcesTest.cpp)
