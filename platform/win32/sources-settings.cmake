# The registry store, ini files, C-locale number text, the per-user folders and the file writes they share.
list(APPEND WIN32_SOURCES Registry.cpp Profile.cpp NumberText.cpp UserFolders.cpp PosixIo.cpp)
list(APPEND WIN32_TEST_SOURCES tests/RegistryTest.cpp tests/ProfileTest.cpp tests/NumberTextTest.cpp)
