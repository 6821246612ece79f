# The still pictures source.
list(APPEND STILLFILTER_SOURCES StillPicturesFilter.cpp)
list(APPEND STILLFILTER_TEST_SOURCES tests/StillPicturesTest.cpp)
