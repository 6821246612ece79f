# The decoder catalogue: the decoder wrappers and their factory by codec number.
list(APPEND GRAPHKIT_SOURCES DecoderFilter.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/DecoderCatalogueTest.cpp)
