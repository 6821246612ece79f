# File, version, date and library utilities, and the progress estimate.
list(APPEND WINKIT_SOURCES FileUtils.cpp Version.cpp DateTime.cpp Library.cpp WindowsProgressAction.cpp)
list(APPEND WINKIT_TEST_SOURCES tests/FileUtilsTest.cpp tests/VersionLibraryTest.cpp
     tests/WindowsProgressActionTest.cpp)

if(FELDANA_TESTS)
    # The version test compares the program's own record with the project's version.
    set_source_files_properties(
        tests/VersionLibraryTest.cpp
        PROPERTIES COMPILE_DEFINITIONS
                   "FELDANA_TEST_VERSION=\"${PROJECT_VERSION}\";FELDANA_TEST_VERSION_TWEAK=\"${PROJECT_VERSION_TWEAK}\"")

    # The library tests load the win32 tests' small module from the program's library folder.
    function(_winkit_utils_test_dependencies)
        if(TARGET winkit_tests AND TARGET win32_test_module)
            add_dependencies(winkit_tests win32_test_module)
        endif()
    endfunction()
    cmake_language(DEFER CALL _winkit_utils_test_dependencies)
endif()
