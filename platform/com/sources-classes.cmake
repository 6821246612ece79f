# Class creation by identifier.
list(APPEND COM_SOURCES ClassRegistry.cpp)
list(APPEND COM_TEST_SOURCES)
