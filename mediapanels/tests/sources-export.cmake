# The export and resize dialogs' tests.
list(APPEND MEDIAPANELS_TEST_SOURCES tests/ExportDialogsTest.cpp)
