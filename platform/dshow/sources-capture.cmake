# The capture device categories (capture/): V4L2 and ALSA devices through libavdevice, the input lines of
# ALSA cards.
list(APPEND DSHOW_SOURCES capture/CaptureDevices.cpp capture/DeviceSource.cpp capture/MixerLines.cpp)
list(APPEND DSHOW_TEST_SOURCES tests/CaptureDevicesTest.cpp)

function(_dshow_capture_libraries)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(DSHOW_CAPTURE REQUIRED IMPORTED_TARGET libavdevice alsa)
    target_link_libraries(dshow PRIVATE PkgConfig::DSHOW_CAPTURE)
endfunction()
cmake_language(DEFER CALL _dshow_capture_libraries)
