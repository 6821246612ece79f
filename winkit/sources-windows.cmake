# Window helpers: the hot-key listener and the drag indicator.
list(APPEND WINKIT_SOURCES HotKeyListener.cpp DragIndicator.cpp)
list(APPEND WINKIT_TEST_SOURCES tests/HotKeyListenerTest.cpp tests/DragIndicatorTest.cpp)

function(_winkit_windows_tests)
    if(TARGET winkit_x11_tests)
        target_sources(winkit_x11_tests PRIVATE tests/HotKeyListenerX11Test.cpp tests/DragIndicatorX11Test.cpp)
    endif()
endfunction()
cmake_language(DEFER CALL _winkit_windows_tests)
