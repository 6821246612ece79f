# The double buffer and the noise reducer.
list(APPEND TIMINGFILTERS_SOURCES DoubleBufferFilter.cpp NoiceReducerFilter.cpp)
list(APPEND TIMINGFILTERS_TEST_SOURCES tests/DoubleBufferTest.cpp tests/NoiceReducerTest.cpp
     tests/TimingFiltersModuleTest.cpp)
