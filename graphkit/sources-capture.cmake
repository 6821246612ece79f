# The device inputs (sound, screen, video capture) and their tasks: the screen recorder and the live feed.
list(APPEND GRAPHKIT_SOURCES CaptureInputFilters.cpp ScreenCaptureAdministrator.cpp LiveFeedAdministrator.cpp)
list(APPEND GRAPHKIT_TEST_SOURCES tests/CaptureTest.cpp)

# The screen recordings run on a virtual X server, in a program of their own.
function(_graphkit_x11_tests)
    if(FELDANA_TESTS AND TARGET graphkit AND TARGET ui_x11_testing)
        feldana_tests(graphkit_x11_tests
            SOURCES tests/ScreenRecordingX11Test.cpp tests/ComEnvironment.cpp tests/TestClasses.cpp
                    tests/EngineFixture.cpp ${PROJECT_SOURCE_DIR}/platform/dshow/filters/tests/MediaProbe.cpp
            LIBS graphkit dshowtesting ui_x11_testing LABELS x11)
        add_dependencies(graphkit_x11_tests sourcefilters effectfilters stillfilter timingfilters regsvr)
    endif()
endfunction()
cmake_language(DEFER CALL _graphkit_x11_tests)
