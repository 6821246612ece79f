# The converter filter base and the colour converter.
list(APPEND EFFECTFILTERS_SOURCES ConverterFilter.cpp ColorConverterFilter.cpp)
list(APPEND EFFECTFILTERS_TEST_SOURCES tests/ColorConverterTest.cpp tests/EffectFiltersModuleTest.cpp)
