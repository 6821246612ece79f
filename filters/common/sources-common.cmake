# The push-source framework and the helpers the filters share.
list(APPEND FILTERS_COMMON_SOURCES PushSourceStream.cpp SeekingSourceFilter.cpp SampleBuffers.cpp VideoTypes.cpp
     PropertyPages.cpp SettingsPropertyPage.cpp)
list(APPEND FILTERS_COMMON_TEST_SOURCES tests/SeekingSourceFilterTest.cpp tests/PushSourceStreamTest.cpp)
