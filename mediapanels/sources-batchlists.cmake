# The batch list controls: the picture list of a slide show and the file lists of the media batches.
list(APPEND MEDIAPANELS_SOURCES BatchListImport.cpp BitmapFileListControl.cpp BatchListResources.cpp)
list(APPEND MEDIAPANELS_PICTURES res/media-files.bmp res/picture-files.bmp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/BatchListsTest.cpp)
set_property(SOURCE tests/BatchListsTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             FELDANA_GRAB_FOLDER="${CMAKE_BINARY_DIR}/grabs")
list(APPEND MEDIAPANELS_SOURCES MediaBatchListControl.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/MediaBatchListsTest.cpp)
set_property(SOURCE tests/MediaBatchListsTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             FELDANA_GRAB_FOLDER="${CMAKE_BINARY_DIR}/grabs")
