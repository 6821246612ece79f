# Drawing on the X11 screen itself: the inverted frames of the desktop and window pickers (screen/).
list(APPEND UI_SOURCES screen/ScreenDrawing.cpp)
list(APPEND UI_TEST_SOURCES tests/ScreenDrawingTest.cpp)

function(_ui_pickers_targets)
    if(TARGET ui_x11_tests)
        target_sources(ui_x11_tests PRIVATE tests/ScreenDrawingX11Test.cpp)
    endif()
endfunction()
cmake_language(DEFER CALL _ui_pickers_targets)
