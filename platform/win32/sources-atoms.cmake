# The global atom table's integer atoms.
list(APPEND WIN32_SOURCES Atom.cpp)
list(APPEND WIN32_TEST_SOURCES tests/AtomTest.cpp)
