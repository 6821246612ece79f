# Pictures: bitmap feeders, loading and resizing, screen capture and the slide-show feeder. They draw
# through the ui layer's GDI and read pictures through the com layer's picture loader.
list(APPEND WINKIT_SOURCES BitmapFeeder.cpp DcBitmap.cpp BitmapLoader.cpp BitmapResizer.cpp ScreenCapture.cpp
     SlideShowFeeder.cpp)
list(APPEND WINKIT_TEST_SOURCES tests/BitmapLoaderTest.cpp tests/ScreenCaptureTest.cpp
     tests/SlideShowFeederTest.cpp)

function(_winkit_pictures_libraries)
    target_link_libraries(winkit PUBLIC ui com)
    foreach(tests winkit_tests winkit_x11_tests)
        if(TARGET ${tests})
            target_compile_definitions(${tests} PRIVATE
                FELDANA_TEST_PICTURES="${PROJECT_SOURCE_DIR}/platform/com/tests/pictures")
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL _winkit_pictures_libraries)

# Captures of a screen with another program's window on it.
feldana_tests(winkit_x11_tests SOURCES tests/ScreenCaptureX11Test.cpp LIBS winkit ui_x11_testing LABELS x11)
