# Batches of registry and ini changes saved as one (implemented with the registry store and ini files).
list(APPEND WIN32_TEST_SOURCES tests/SettingsBatchTest.cpp)
