# The screen capture source and its property page; the module's resources and its registration.
list(APPEND SOURCEFILTERS_SOURCES ScreenCaptureFilter.cpp ScreenCapturePropertyPage.cpp
     SourcefiltersResources.cpp)
list(APPEND SOURCEFILTERS_TEST_SOURCES tests/SourceFiltersModuleTest.cpp)
list(APPEND SOURCEFILTERS_X11_TEST_SOURCES tests/ScreenCaptureX11Test.cpp)
