# The system's reading filters on FFmpeg (filters/): the async file source, the splitters and readers, the
# decoders and the DMO wrapper, the colour space converter, the tee, the handlers and the renderers, with
# the one table between media types and FFmpeg's codecs and formats.
list(APPEND DSHOW_SOURCES
    filters/AsyncReader.cpp
    filters/AudioRenderer.cpp
    filters/ColorSpaceConverter.cpp
    filters/Decoder.cpp
    filters/Demuxer.cpp
    filters/HandlerFilter.cpp
    filters/InfiniteTee.cpp
    filters/MediaFile.cpp
    filters/MediaFormats.cpp
    filters/Splitter.cpp
    filters/SystemFilters.cpp
    filters/VideoRenderer.cpp
)
set(DSHOW_FILTER_TEST_SOURCES
    tests/ComEnvironment.cpp
    filters/tests/MediaProbe.cpp
    filters/tests/ConvertingTest.cpp
    filters/tests/ReadingGraph.cpp
    filters/tests/ReadingTest.cpp
    filters/tests/RenderingTest.cpp
    filters/tests/SeekingTest.cpp
    filters/tests/SplitterTest.cpp
)

function(_dshow_filter_libraries)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(DSHOW_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale
        libswresample)
    target_link_libraries(dshow PRIVATE PkgConfig::DSHOW_FFMPEG)
    if(FELDANA_TESTS)
        # The filters' own tests look inside the library (its table), so they link FFmpeg too; they read
        # grabbed windows with Qt.
        find_package(Qt6 REQUIRED COMPONENTS Gui)
        feldana_tests(dshow_filter_tests SOURCES ${DSHOW_FILTER_TEST_SOURCES}
            LIBS dshow dshowtesting ui PkgConfig::DSHOW_FFMPEG Qt6::Gui)
    endif()
endfunction()
cmake_language(DEFER CALL _dshow_filter_libraries)
