# The in-place bases, the pulse regulator and its page; the module's resources.
list(APPEND TIMINGFILTERS_SOURCES InPlaceFilter.cpp PulseRegulatorFilter.cpp PulseRegulatorPropertyPage.cpp
     TimingfiltersResources.cpp)
list(APPEND TIMINGFILTERS_TEST_SOURCES tests/PulseRegulatorTest.cpp)
