# The system filters on FFmpeg: the async file source, the splitters and readers, the decoders and the DMO
# wrapper (filters/), with the one table between media types and FFmpeg's codecs and formats.
list(APPEND DSHOW_SOURCES
    filters/AsyncReader.cpp
    filters/Decoder.cpp
    filters/Demuxer.cpp
    filters/MediaFile.cpp
    filters/MediaFormats.cpp
    filters/Splitter.cpp
    filters/SystemFilters.cpp
)
set(DSHOW_FILTER_TEST_SOURCES
    tests/ComEnvironment.cpp
    filters/tests/MediaProbe.cpp
    filters/tests/ReadingGraph.cpp
    filters/tests/ReadingTest.cpp
    filters/tests/SeekingTest.cpp
)

function(_dshow_filter_libraries)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(DSHOW_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale
        libswresample)
    target_link_libraries(dshow PRIVATE PkgConfig::DSHOW_FFMPEG)
    if(FELDANA_TESTS)
        # The filters' own tests look inside the library (its table), so they link FFmpeg too.
        feldana_tests(dshow_filter_tests SOURCES ${DSHOW_FILTER_TEST_SOURCES}
            LIBS dshow dshowtesting ui PkgConfig::DSHOW_FFMPEG)
    endif()
endfunction()
cmake_language(DEFER CALL _dshow_filter_libraries)
