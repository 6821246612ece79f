# Helpers that make adding a library, a platform library, a filter module or a test folder a few lines.

# Every deliverable carries the project's version record in a section of its own, readable from the file.
set(FELDANA_VERSION_RECORD ${CMAKE_BINARY_DIR}/generated/VersionRecord.c)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VersionRecord.c.in ${FELDANA_VERSION_RECORD} @ONLY)

function(_feldana_common target)
    target_sources(${target} PRIVATE ${FELDANA_VERSION_RECORD})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
endfunction()

# feldana_library(<name> SOURCES ... [LIBS ...]): a shared library of the system.
function(feldana_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    _feldana_common(${name})
    string(TOUPPER ${name} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_BUILD)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# feldana_platform_library(<name> SOURCES ... [LIBS ...] [PRIVATE_LIBS ...]): a library of the platform layer.
function(feldana_platform_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    _feldana_common(${name})
    string(TOUPPER ${name} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_BUILD)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# feldana_filter_module(<name> SOURCES ... [LIBS ...]): a plug-in filter module, loaded by class id. It links
# against no library of the system: the system classes it uses are compiled into it, hidden.
function(feldana_filter_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    _feldana_common(${name})
    target_compile_definitions(${name} PRIVATE FELDANA_EMBEDDED)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# feldana_program(<name> SOURCES ... [LIBS ...])
function(feldana_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    _feldana_common(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# feldana_tests(<name> SOURCES ... [LIBS ...] [LABELS ...]): one GoogleTest program per library folder; a
# program labelled x11 runs under xvfb-run.
function(feldana_tests name)
    if(NOT FELDANA_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    _feldana_common(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    # One value a property: a list would be split into further properties on its way to the discovered tests.
    set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION
              "FELDANA_TEST_MEDIA=set:${CMAKE_BINARY_DIR}/test-media")
    if(ARG_LABELS)
        list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    # Screen tests (label x11) run on a virtual X server of their own.
    if("x11" IN_LIST ARG_LABELS)
        set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/xvfb-test)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
