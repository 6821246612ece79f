# The controller pattern's shared operations and the controllers of video settings.
list(APPEND MEDIAPANELS_SOURCES ControllerUtils.cpp VideoCodecController.cpp VideoInfoController.cpp
     VideoOutputController.cpp VideoConverterController.cpp WindowsMediaController.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/VideoControllersTest.cpp tests/MediaSystemControllersTest.cpp)
