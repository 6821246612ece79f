# Saving settings and files whole: registry and ini batches (in the registry store and ini files), and the
# flush and replacing move of files (in the file functions).
list(APPEND WIN32_TEST_SOURCES tests/SettingsBatchTest.cpp tests/FileReplaceTest.cpp)
