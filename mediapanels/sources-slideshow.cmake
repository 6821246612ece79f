# The slide-show controllers and their panels.
list(APPEND MEDIAPANELS_SOURCES SlideInfoController.cpp SlideShowController.cpp SlideInfoPanel.cpp
     SlideShowResources.cpp)
list(APPEND MEDIAPANELS_TEST_SOURCES tests/SlideShowPanelsTest.cpp)
set_property(SOURCE tests/SlideShowPanelsTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             FELDANA_GRAB_FOLDER="${CMAKE_BINARY_DIR}/grabs")
