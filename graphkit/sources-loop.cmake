# The batch loop: one administrator run over a list of items.
list(APPEND GRAPHKIT_SOURCES DirectShowLoop.cpp)
