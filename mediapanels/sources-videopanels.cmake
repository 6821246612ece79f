# The video, input, output and Windows Media panels over the video setting controllers.
list(APPEND MEDIAPANELS_SOURCES
    TabPages.cpp VideoCodecPanel.cpp WindowsMediaPanel.cpp VideoInputPanel.cpp InputPanel.cpp
    VideoPanelResources.cpp
)
