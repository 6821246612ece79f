# The output stages (renderers and file writers) and the writing administrators.
list(APPEND GRAPHKIT_SOURCES
    EncoderOutputFilter.cpp AudioOutputFilter.cpp VideoOutputFilter.cpp RendererOutputFilter.cpp
    AudioWriterAdministrator.cpp VideoWriterAdministrator.cpp
)
list(APPEND GRAPHKIT_TEST_SOURCES tests/VideoConverterTest.cpp tests/OutputStageTest.cpp
     tests/AudioConverterTest.cpp)
