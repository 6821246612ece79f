# Text conversion between code pages, and the keyboard state.
list(APPEND WIN32_SOURCES Text.cpp Keyboard.cpp)
list(APPEND WIN32_TEST_SOURCES tests/TextTest.cpp tests/KeyboardTest.cpp)
