# What the object views need of the window system: the modal drag of DoDragDrop inside the process (gdi/)
# and the list view's header window (user/Views.cpp).
list(APPEND UI_SOURCES gdi/DragLoop.cpp)
list(APPEND UI_TEST_SOURCES tests/DragLoopTest.cpp tests/ListHeaderTest.cpp)
