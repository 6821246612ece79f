# The hot-key, screen capture and screen recorder controllers and their panels.
list(APPEND MEDIAPANELS_SOURCES HotKeyController.cpp ScreenCaptureController.cpp ScreenRecorderController.cpp
     HotKeyPanel.cpp ScreenInputPanel.cpp RecorderResources.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/RecorderPanelsTest.cpp)
set_property(SOURCE tests/RecorderPanelsTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             FELDANA_GRAB_FOLDER="${CMAKE_BINARY_DIR}/grabs")
