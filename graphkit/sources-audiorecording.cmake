# Recording from a sound capture device.
list(APPEND GRAPHKIT_SOURCES AudioRecordingAdministrator.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/AudioRecordingTest.cpp)
