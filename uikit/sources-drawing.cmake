# Drawing, window, shell and web-address utilities, the picture window and the frame-to-bitmap capture.
list(APPEND UIKIT_SOURCES DrawingUtils.cpp WindowsUtils.cpp ShellUtils.cpp WebAddresses.cpp BitmapCapture.cpp
     BitmapWindow.cpp)
list(APPEND UIKIT_TEST_SOURCES tests/DrawingUtilsTest.cpp tests/WindowsUtilsTest.cpp tests/WebAddressesTest.cpp
     tests/BitmapCaptureTest.cpp tests/BitmapWindowTest.cpp)

function(_uikit_drawing_test_pictures)
    if(TARGET uikit_tests)
        target_compile_definitions(uikit_tests PRIVATE
            FELDANA_TEST_PICTURES="${PROJECT_SOURCE_DIR}/platform/com/tests/pictures")
    endif()
endfunction()
cmake_language(DEFER CALL _uikit_drawing_test_pictures)
