# The export and resize dialogs' tests; the export dialog's pages are grabbed into the build tree.
list(APPEND MEDIAPANELS_TEST_SOURCES tests/ExportDialogsTest.cpp tests/ExportVideoDialogTest.cpp)

function(_mediapanels_export_grabs)
    if(TARGET mediapanels_tests)
        target_compile_definitions(mediapanels_tests PRIVATE FELDANA_GRAB_FOLDER="${CMAKE_BINARY_DIR}/grabs")
    endif()
endfunction()
cmake_language(DEFER CALL _mediapanels_export_grabs)
