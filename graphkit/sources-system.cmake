# The media system registry: capture devices and their filters, compressors, the type tables and the
# Windows Media profiles.
list(APPEND GRAPHKIT_SOURCES
    AudioCompressor.cpp CaptureDevice.cpp CaptureFilter.cpp DirectShowSystem.cpp VideoCompressor.cpp
    WindowsMediaSystem.cpp WmProfile.cpp
)
list(APPEND GRAPHKIT_TEST_SOURCES tests/SystemTestFilters.cpp tests/CaptureDeviceTest.cpp tests/DirectShowSystemTest.cpp
     tests/WindowsMediaSystemTest.cpp)
# The Windows Media system's tests load the runtime as the system does.
function(_graphkit_system_tests)
    if(TARGET graphkit_tests)
        add_dependencies(graphkit_tests wmvcore)
    endif()
endfunction()
cmake_language(DEFER CALL _graphkit_system_tests)
