# The system device enumerator and its categories (devices/).
list(APPEND DSHOW_SOURCES devices/DeviceEnumerator.cpp)
list(APPEND DSHOW_TEST_SOURCES tests/DeviceEnumeratorTest.cpp)
