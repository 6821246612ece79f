# The video scaler, the video effect filter with its converter, and the motion detector.
list(APPEND EFFECTFILTERS_SOURCES VideoScalerFilter.cpp EffectVideoConverter.cpp VideoEffectFilter.cpp
     MotionDetectorFilter.cpp)
list(APPEND EFFECTFILTERS_TEST_SOURCES tests/EffectFiltersTest.cpp)
