# The filters' property pages and the module's resources.
list(APPEND EFFECTFILTERS_SOURCES ColorPropertyPage.cpp MotionDetectionPropertyPage.cpp VideoEffectPropertyPage.cpp
     ScalingPropertyPage.cpp VideoSizePropertyPage.cpp VideoSpecifyPropertyPage.cpp EffectfiltersResources.cpp)
list(APPEND EFFECTFILTERS_TEST_SOURCES tests/EffectPagesTest.cpp)
