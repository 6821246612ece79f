# The audio controllers and panels: codec, input facts and capture source.
list(APPEND MEDIAPANELS_SOURCES
    AudioTexts.cpp AudioCodecController.cpp AudioInfoController.cpp AudioSourceController.cpp
    AudioCodecPanel.cpp AudioInputPanel.cpp AudioSourcePanel.cpp AudioResources.cpp
)
