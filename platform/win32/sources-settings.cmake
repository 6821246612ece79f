# The registry store, ini files, C-locale number text and the per-user folders.
list(APPEND WIN32_SOURCES Registry.cpp Profile.cpp NumberText.cpp UserFolders.cpp)
list(APPEND WIN32_TEST_SOURCES tests/RegistryTest.cpp tests/ProfileTest.cpp tests/NumberTextTest.cpp)
