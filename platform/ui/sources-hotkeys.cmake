# Hot keys: grabs of key combinations on the X display, delivered as WM_HOTKEY.
find_package(X11 REQUIRED)
list(APPEND UI_SOURCES user/HotKeys.cpp)
list(APPEND UI_TEST_SOURCES tests/HotKeyTest.cpp)

function(_ui_hotkeys_targets)
    target_link_libraries(ui PRIVATE X11::X11)
    if(TARGET ui_x11_tests)
        target_sources(ui_x11_tests PRIVATE tests/HotKeyX11Test.cpp)
    endif()
endfunction()
cmake_language(DEFER CALL _ui_hotkeys_targets)
