# The video, input, output and Windows Media panels over the video setting controllers, and the output
# type's container controller, which shows and hides them.
list(APPEND MEDIAPANELS_SOURCES
    TabPages.cpp VideoTypeController.cpp VideoCodecPanel.cpp WindowsMediaPanel.cpp VideoInputPanel.cpp
    InputPanel.cpp OutputPanel.cpp VideoOutputPanel.cpp VideoConvertPanel.cpp AudioOutputPanel.cpp
    VideoPanelResources.cpp
)
