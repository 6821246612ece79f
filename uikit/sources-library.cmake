# uikit's library start and stop.
list(APPEND UIKIT_SOURCES Uikit.cpp)
