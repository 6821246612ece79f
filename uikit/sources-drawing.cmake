# Drawing, window, shell and web-address utilities.
list(APPEND UIKIT_SOURCES DrawingUtils.cpp WindowsUtils.cpp ShellUtils.cpp WebAddresses.cpp BitmapCapture.cpp)
list(APPEND UIKIT_TEST_SOURCES tests/DrawingUtilsTest.cpp tests/WindowsUtilsTest.cpp tests/WebAddressesTest.cpp
     tests/BitmapCaptureTest.cpp)
