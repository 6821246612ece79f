# The object list control and its row displays.
list(APPEND OBJECTVIEWS_SOURCES ObjectControlDisplay.cpp ObjectListDisplay.cpp ObjectListControl.cpp)
list(APPEND OBJECTVIEWS_TEST_SOURCES tests/ObjectListControlTest.cpp)
