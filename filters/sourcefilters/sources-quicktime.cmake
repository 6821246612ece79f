# The QuickTime movie source.
list(APPEND SOURCEFILTERS_SOURCES QuickTimeMovie.cpp QuickTimeTrack.cpp QuickTimePins.cpp
     QuickTimeDecoderFilter.cpp)
list(APPEND SOURCEFILTERS_TEST_SOURCES tests/QuickTimeDecoderTest.cpp)
