# The export and resize dialogs, and the dialog base that keeps COM initialised.
list(APPEND MEDIAPANELS_SOURCES ResizeVideoDialog.cpp DirectShowDialog.cpp ExportResources.cpp)
