# The styled edit and the edit pane, with the icon flasher of a push button, and their pictures.
list(APPEND UIKIT_SOURCES StyledEdit.cpp Pane.cpp TextStyleSettings.cpp EditPane.cpp IconButtonFlasher.cpp)
list(APPEND UIKIT_PICTURES
    res/text-bold-normal.bmp
    res/text-bold-pressed.bmp
    res/text-bold-checked.bmp
    res/text-italic-normal.bmp
    res/text-italic-pressed.bmp
    res/text-italic-checked.bmp
    res/text-underline-normal.bmp
    res/text-underline-pressed.bmp
    res/text-underline-checked.bmp
    res/text-left-normal.bmp
    res/text-left-pressed.bmp
    res/text-left-checked.bmp
    res/text-center-normal.bmp
    res/text-center-pressed.bmp
    res/text-center-checked.bmp
    res/text-right-normal.bmp
    res/text-right-pressed.bmp
    res/text-right-checked.bmp
)

function(_uikit_editpane_tests)
    if(TARGET uikit_window_tests)
        target_sources(uikit_window_tests PRIVATE tests/EditPaneTest.cpp)
    endif()
endfunction()
cmake_language(DEFER CALL _uikit_editpane_tests)
