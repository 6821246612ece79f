# Colour formats and spaces, the video processor, the scaler family and the video converter.
list(APPEND COREKIT_SOURCES
    ColorSpace.cpp
    ColorKernels.cpp
    ColorPreference.cpp
    ResizeMap.cpp
    VideoProcessor.cpp
    VideoScaler.cpp
    RgbVideoScaler.cpp
    YuvVideoScaler.cpp
    RgbtoYuvVideoScaler.cpp
    VideoConverter.cpp)
list(APPEND COREKIT_TEST_SOURCES
    tests/ColorSpaceTest.cpp
    tests/ColorKernelsTest.cpp
    tests/ColorPreferenceTest.cpp
    tests/VideoScalerTest.cpp
    tests/ScalerFamilyTest.cpp
    tests/VideoConverterTest.cpp)
