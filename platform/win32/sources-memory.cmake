# Global memory blocks.
list(APPEND WIN32_SOURCES GlobalMemory.cpp)
list(APPEND WIN32_TEST_SOURCES tests/GlobalMemoryTest.cpp)
