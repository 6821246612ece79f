# The writing filters (writers/): file writers, muxes, the ASF writer and the compressor categories, with
# FFmpeg's encoders and muxers behind them.
list(APPEND DSHOW_SOURCES
    writers/AsfWriter.cpp
    writers/AcmCompressor.cpp
    writers/CompressorDialogs.cpp
    writers/Compressors.cpp
    writers/Encoders.cpp
    writers/FileSink.cpp
    writers/FileWriter.cpp
    writers/Mux.cpp
    writers/MuxCore.cpp
    writers/PacketOutput.cpp
    writers/ReplacingFile.cpp
    writers/IcmCompressor.cpp
    writers/WriterClasses.cpp
    writers/WrittenSeeking.cpp
)
list(APPEND DSHOW_TEST_SOURCES tests/FileWriterTest.cpp)

# The writing filters' own program: graphs of them write files that ffprobe reads back.
set(DSHOW_WRITER_TEST_SOURCES
    tests/ComEnvironment.cpp
    filters/tests/MediaProbe.cpp
    writers/tests/WritingGraph.cpp
    writers/tests/CompressorTest.cpp
    writers/tests/AudioCompressorTest.cpp
    writers/tests/MuxTest.cpp
    writers/tests/AsfWriterTest.cpp
)
function(_dshow_writer_tests)
    if(FELDANA_TESTS)
        feldana_tests(dshow_writer_tests SOURCES ${DSHOW_WRITER_TEST_SOURCES} LIBS dshow dshowtesting ui)
        # The ASF writer's tests take their profiles from the runtime, loaded as the system loads it.
        add_dependencies(dshow_writer_tests wmvcore)
    endif()
endfunction()
cmake_language(DEFER CALL _dshow_writer_tests)
