# The file and folder path controllers and panels, their templates and the icons of their buttons.
list(APPEND MEDIAPANELS_SOURCES FilePathController.cpp DirectoryPathController.cpp FilePathPanel.cpp
     DirectoryPathPanel.cpp PanelUtils.cpp PathPanelResources.cpp)
list(APPEND MEDIAPANELS_PICTURES res/play-file.png res/open-folder.png)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/PathPanelTest.cpp)
