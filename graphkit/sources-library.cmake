# graphkit's library start and stop, and its resource table.
list(APPEND GRAPHKIT_SOURCES Graphkit.cpp GraphkitResources.cpp)
