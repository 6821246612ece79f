# The application-framework classes (afx/).
list(APPEND UI_SOURCES
    afx/String.cpp
    afx/Object.cpp
    afx/CmdTarget.cpp
    afx/Wnd.cpp
    afx/Dialog.cpp
    afx/DataExchange.cpp
    afx/App.cpp
    afx/Frame.cpp
    afx/Menu.cpp
    afx/Controls.cpp
    afx/ImageList.cpp
    afx/GdiObject.cpp
    afx/DC.cpp
    afx/Shell.cpp
    afx/Ole.cpp
)
list(APPEND UI_TEST_SOURCES
    tests/AfxStringTest.cpp
    tests/AfxRectTest.cpp
    tests/AfxMessageMapTest.cpp
    tests/AfxDialogTest.cpp
    tests/AfxWindowTest.cpp
)
