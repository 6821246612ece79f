# Motion following, the video effects and overlay settings, and the object display tree.
list(APPEND COREKIT_SOURCES
    MotionDetector.cpp
    CameraVelocity.cpp
    MotionVideoConverter.cpp
    VideoEffect.cpp
    SculptureVideoEffect.cpp
    VideoOverlay.cpp
    ObjectDisplay.cpp
    TopObjectDisplay.cpp)
list(APPEND COREKIT_TEST_SOURCES
    tests/MotionTest.cpp
    tests/VideoEffectTest.cpp
    tests/ObjectDisplayTest.cpp)
