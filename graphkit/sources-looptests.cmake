# The batch loop's tests.
list(APPEND GRAPHKIT_TEST_SOURCES tests/LoopTest.cpp)
