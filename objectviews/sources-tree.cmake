# The tree and node views, the node drag indicator and the drop target of persistent objects.
list(APPEND OBJECTVIEWS_SOURCES ObjectTreeDisplay.cpp ObjectTreeControl.cpp ObjectNode.cpp ObjectNodeWindow.cpp
     DragIndicator.cpp PersistObjectDropTarget.cpp PersistObjectDrag.cpp)
list(APPEND OBJECTVIEWS_TEST_SOURCES tests/ObjectTreeControlTest.cpp tests/ObjectNodeWindowTest.cpp)
