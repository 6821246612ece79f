# The export and resize dialogs, and the dialog base that keeps COM initialised.
list(APPEND MEDIAPANELS_SOURCES ExportVideoDialog.cpp ResizeVideoDialog.cpp DirectShowDialog.cpp ExportResources.cpp)
