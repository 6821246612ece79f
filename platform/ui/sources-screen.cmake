# The X11 screen: its pixels (MIT-SHM where the server offers it), the pointer and cursor (XFixes), and
# the windows of other programs (screen/).
find_package(X11 REQUIRED)
list(APPEND UI_SOURCES screen/X11Screen.cpp)
list(APPEND UI_TEST_SOURCES tests/ScreenTest.cpp)

function(_ui_screen_libraries)
    target_link_libraries(ui PRIVATE X11::X11 X11::Xext X11::Xfixes)
endfunction()
cmake_language(DEFER CALL _ui_screen_libraries)

if(FELDANA_TESTS)
    # Windows of "another program" for the screen tests of every library.
    add_library(ui_x11_testing STATIC testing/X11TestWindow.cpp testing/X11Windows.cpp)
    target_include_directories(ui_x11_testing PUBLIC ${PROJECT_SOURCE_DIR}/platform)
    target_link_libraries(ui_x11_testing PRIVATE X11::X11)

    feldana_tests(ui_x11_tests SOURCES tests/UiTestMain.cpp tests/ScreenX11Test.cpp
        LIBS ui ui_x11_testing LABELS x11)
endif()
