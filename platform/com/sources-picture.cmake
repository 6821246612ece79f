# Pictures: OleLoadPicture and IPicture over FFmpeg's image decoders and the ui layer's DIB sections.
find_package(PkgConfig REQUIRED)
pkg_check_modules(COM_PICTURE_FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavutil libswscale)
list(APPEND COM_SOURCES Picture.cpp PictureDecoder.cpp)
list(APPEND COM_TEST_SOURCES tests/PictureTest.cpp)

function(_com_picture_libraries)
    target_link_libraries(com PRIVATE ui PkgConfig::COM_PICTURE_FFMPEG)
    if(TARGET com_tests)
        # The tests read the pictures' pixels through the GDI.
        target_link_libraries(com_tests PRIVATE ui)
        target_compile_definitions(com_tests PRIVATE
            FELDANA_TEST_PICTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/pictures")
    endif()
endfunction()
cmake_language(DEFER CALL _com_picture_libraries)
