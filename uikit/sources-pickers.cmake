# The desktop and window pickers and the cursor guards, and the window picker's pictures.
list(APPEND UIKIT_PICTURES res/picker-icon.png res/picker-cursor.png)
list(APPEND UIKIT_SOURCES CursorGuards.cpp DesktopDialog.cpp WindowPicker.cpp DesktopDrag.cpp)

function(_uikit_pickers_tests)
    if(TARGET uikit_window_tests)
        target_sources(uikit_window_tests PRIVATE tests/PickersTest.cpp)
    endif()
    if(FELDANA_TESTS)
        # The pickers over other programs' windows on a real screen.
        feldana_tests(uikit_x11_tests SOURCES tests/WindowTestMain.cpp tests/PickersX11Test.cpp
            LIBS uikit ui_x11_testing LABELS x11)
        if(TARGET uikit_x11_tests)
            target_compile_definitions(uikit_x11_tests PRIVATE FELDANA_GRAB_FOLDER="${CMAKE_BINARY_DIR}/grabs")
        endif()
    endif()
endfunction()
cmake_language(DEFER CALL _uikit_pickers_tests)
