# Media types for the colour formats, the pin format readers, the seek interface of the views, the
# version check, the registration of the filter modules and the walk through a device category.
list(APPEND GRAPHKIT_SOURCES DirectShowUtils.cpp PinFormats.cpp DirectShowInterface.cpp FilterRegistration.cpp ComUtils.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/DirectShowUtilsTest.cpp tests/VersionTest.cpp)
