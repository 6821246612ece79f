# Aspect fitting, the noise reducer, the audio level picture and the bitmap image.
list(APPEND COREKIT_SOURCES
    Area.cpp
    AspectRatioConverter.cpp
    AutoVideoConverter.cpp
    AudioIndicator.cpp
    AudioLevelPicture.cpp
    BitmapImage.cpp
    FieldRemover.cpp
    NoiceReducer.cpp)
list(APPEND COREKIT_TEST_SOURCES
    tests/AspectRatioConverterTest.cpp
    tests/AutoVideoConverterTest.cpp
    tests/AudioIndicatorTest.cpp
    tests/AudioLevelPictureTest.cpp
    tests/FieldRemoverTest.cpp
    tests/NoiceReducerTest.cpp)
