# The wrappers of the sources, the splitters and the single-purpose filters the stages put into graphs.
list(APPEND GRAPHKIT_SOURCES
    FileSourceFilter.cpp CaptureScreenFilter.cpp SlideShowFilter.cpp SplitterFilter.cpp
    FileSinkFilter.cpp WmvWriterFilter.cpp VideoScalerWrapper.cpp PulseRegulatorWrapper.cpp TeeFilter.cpp InternalFilters.cpp
)
list(APPEND GRAPHKIT_TEST_SOURCES tests/EngineFixture.cpp ${PROJECT_SOURCE_DIR}/platform/dshow/filters/tests/MediaProbe.cpp
     tests/SourceWrapperTest.cpp tests/InternalWrapperTest.cpp)
# The tests register the filter modules they use in a registry of their own.
function(_graphkit_module_dependencies)
    if(TARGET graphkit_tests)
        add_dependencies(graphkit_tests sourcefilters effectfilters stillfilter timingfilters)
    endif()
endfunction()
cmake_language(DEFER CALL _graphkit_module_dependencies)
