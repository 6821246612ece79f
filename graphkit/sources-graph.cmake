# The graph wrapper: the graph, a filter in it, its pins, and the three pin layouts of the filter wrappers.
list(APPEND GRAPHKIT_SOURCES
    DirectShowGraph.cpp DirectShowFilter.cpp FilterPin.cpp
    SinkFilter.cpp InputFilter.cpp InOutFilter.cpp
)
list(APPEND GRAPHKIT_TEST_SOURCES tests/ComEnvironment.cpp tests/TestClasses.cpp tests/GraphTest.cpp
     tests/FilterTest.cpp)
