# The encoders and multiplexers of the writer chains.
list(APPEND GRAPHKIT_SOURCES EncoderFilter.cpp MultiplexerFilter.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/EncoderCatalogueTest.cpp)
# The factory's splitters, muxes and encoders; the file input stages of each container.
list(APPEND GRAPHKIT_SOURCES FilterUtils.cpp FileInputFilters.cpp SlideShowInputFilters.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/InputStageTest.cpp)
