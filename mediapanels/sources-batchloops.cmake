# The batch loops: the items of an audio or a video batch converted one after the other.
list(APPEND MEDIAPANELS_SOURCES MediaBatchLoop.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/BatchLoopsTest.cpp)
set_property(SOURCE tests/BatchLoopsTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             FELDANA_GRAB_FOLDER="${CMAKE_BINARY_DIR}/grabs")
