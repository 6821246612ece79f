# Registry and ini settings, and the application's names.
list(APPEND UIKIT_SOURCES IniProfile.cpp ApplicationUtils.cpp Registry.cpp)
list(APPEND UIKIT_TEST_SOURCES tests/ApplicationUtilsTest.cpp tests/RegistryTest.cpp)
# The version the running test program must report: major, minor and build of the project's version.
set_source_files_properties(tests/ApplicationUtilsTest.cpp PROPERTIES COMPILE_DEFINITIONS
    "FELDANA_TEST_VERSION=\"${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}\"")
