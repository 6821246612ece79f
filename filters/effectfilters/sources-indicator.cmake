# The audio indicator.
list(APPEND EFFECTFILTERS_SOURCES AudioIndicatorFilter.cpp)
list(APPEND EFFECTFILTERS_TEST_SOURCES tests/AudioIndicatorTest.cpp)
