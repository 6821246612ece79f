# The playback tasks: a file into the renderers, as it is or adjusted for the preview.
list(APPEND GRAPHKIT_SOURCES FilePlaybackAdministrator.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/PlaybackTest.cpp)
