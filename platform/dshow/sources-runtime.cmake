# The graph manager and the runtime's own classes; the shared filter test harness.
list(APPEND DSHOW_SOURCES FilterGraph.cpp)
list(APPEND DSHOW_TESTING_SOURCES testing/TestSource.cpp testing/TestSink.cpp testing/FilterHarness.cpp)
list(APPEND DSHOW_TEST_SOURCES tests/ComEnvironment.cpp tests/GraphTest.cpp tests/StreamingTest.cpp)
# Filter modules: their registration, class creation from the registry, property pages.
list(APPEND DSHOW_TEST_SOURCES tests/ModuleTest.cpp tests/PropertyPageTest.cpp)
