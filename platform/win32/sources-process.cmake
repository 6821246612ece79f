# Starting other programs with an argument vector.
list(APPEND WIN32_SOURCES Process.cpp)
list(APPEND WIN32_TEST_SOURCES tests/ProcessTest.cpp)
