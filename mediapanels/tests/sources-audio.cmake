# The audio panels' tests, with the media system tests' devices and codecs.
list(APPEND MEDIAPANELS_TEST_SOURCES tests/AudioPanelsTest.cpp ${PROJECT_SOURCE_DIR}/graphkit/tests/SystemTestFilters.cpp)
list(APPEND MEDIAPANELS_TEST_LIBS dshowbase com)
