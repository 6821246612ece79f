# The window system: window objects, messages, dialogs, controls, menus, timers, resources (user/).
list(APPEND UI_SOURCES
    user/Window.cpp
    user/Widgets.cpp
    user/DefProc.cpp
    user/MessageQueue.cpp
    user/Dialog.cpp
    user/Controls.cpp
    user/CommonControls.cpp
    user/Views.cpp
    user/RichEditControl.cpp
    user/Menu.cpp
    user/Resources.cpp
    user/Input.cpp
    user/MessageBox.cpp
    user/System.cpp
    user/TestHook.cpp
    user/ImageList.cpp
    user/UiLibrary.cpp
)
list(APPEND UI_TEST_SOURCES
    tests/UiTestMain.cpp
    tests/UserWindowTest.cpp
    tests/UserDialogTest.cpp
    tests/UserResourceTest.cpp
)
