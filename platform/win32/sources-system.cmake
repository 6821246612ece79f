# Errors, time, files, modules and version records, threads and synchronisation.
list(APPEND WIN32_SOURCES Time.cpp KernelObject.cpp Sync.cpp Thread.cpp File.cpp Module.cpp Version.cpp)
list(APPEND WIN32_TEST_SOURCES tests/TimeTest.cpp tests/FileTest.cpp tests/ThreadTest.cpp tests/ModuleTest.cpp
     tests/VersionTest.cpp)

if(FELDANA_TESTS)
    # The version test compares the program's record with the project's version.
    set_source_files_properties(
        tests/VersionTest.cpp
        PROPERTIES COMPILE_DEFINITIONS
                   "FELDANA_TEST_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};FELDANA_TEST_VERSION_MINOR=${PROJECT_VERSION_MINOR};FELDANA_TEST_VERSION_PATCH=${PROJECT_VERSION_PATCH};FELDANA_TEST_VERSION_TWEAK=${PROJECT_VERSION_TWEAK}")

    # A small module with a version record of its own (1.2.3.4), built into the program's library folder.
    add_library(win32_test_module MODULE tests/TestModule.c)
    set_target_properties(win32_test_module PROPERTIES OUTPUT_NAME w32testmodule PREFIX lib)

    function(_win32_system_test_dependencies)
        if(TARGET win32_tests)
            add_dependencies(win32_tests win32_test_module)
        endif()
    endfunction()
    cmake_language(DEFER CALL _win32_system_test_dependencies)
endif()
