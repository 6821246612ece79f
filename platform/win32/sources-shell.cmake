# Opening documents and addresses with the desktop's handler.
list(APPEND WIN32_SOURCES Shell.cpp)
list(APPEND WIN32_TEST_SOURCES tests/ShellTest.cpp)
