# GDI over our own pixel code and QPainter, common dialogs, file drop and drag and drop (gdi/).
list(APPEND UI_SOURCES
    gdi/Surface.cpp
    gdi/GdiObjects.cpp
    gdi/GdiDraw.cpp
    gdi/GdiText.cpp
    gdi/GdiSystem.cpp
    gdi/GdiWindow.cpp
    gdi/GdiResources.cpp
    gdi/FileDialogs.cpp
    gdi/FolderBrowser.cpp
    gdi/DragDrop.cpp
)
list(APPEND UI_TEST_SOURCES
    tests/GdiDibTest.cpp
    tests/GdiTextTest.cpp
    tests/GdiPromptTest.cpp
    tests/GdiWindowTest.cpp
)
