# The test hook's file drops.
list(APPEND UI_SOURCES gdi/TestDrop.cpp)
