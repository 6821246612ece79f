# The encoders and multiplexers of the writer chains.
list(APPEND GRAPHKIT_SOURCES EncoderFilter.cpp MultiplexerFilter.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/EncoderCatalogueTest.cpp)
