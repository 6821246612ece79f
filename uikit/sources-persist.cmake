# Storage of persistent objects in ini files, the registry and files; the crash guard of a load.
list(APPEND UIKIT_SOURCES RegistryPersistStorage.cpp PersistStorage.cpp PersistUtils.cpp CrashGuard.cpp)
list(APPEND UIKIT_TEST_SOURCES tests/PersistStorageTest.cpp)
