# The framework's windows: application base, panels and layout, prompters, progress dialog, custom
# controls, skins, and uikit's resource table with its pictures.
list(APPEND UIKIT_SOURCES
    UikitResources.cpp
    Prompter.cpp
    Selector.cpp
    RepeatPrompter.cpp
    IpPrompter.cpp
    IpUtils.cpp
    ProgressDialog.cpp
    EntryField.cpp
    EntryCombo.cpp
    BitmapCheckBox.cpp
    ColorStatic.cpp
    DrawComboBox.cpp
    FontEntry.cpp
    FontCombo.cpp
    FontSizeCombo.cpp
    SkinFolder.cpp
    SkinLocation.cpp
    SkinWindowLocation.cpp
    DirectShow.cpp
    SplashWindow.cpp
    AboutDialog.cpp
    OstrelApp.cpp
    Panel.cpp
    ExpandPanel.cpp
    PanelManager.cpp
    WindowLocator.cpp
    WindowUpdate.cpp
    PlainFrame.cpp
    CoolDialogBar.cpp
    TopPanel.cpp
)
list(APPEND UIKIT_PICTURES
    res/splash.png
    res/about.png
    res/expand-normal.bmp
    res/expand-pressed.bmp
    res/expand-focused.bmp
    res/expand-disabled.bmp
    res/expand-checked.bmp
)

# The windows are driven through the real widgets on Qt's offscreen platform; the tests write their grabs
# of the windows into the build tree.
feldana_tests(uikit_window_tests SOURCES
    tests/WindowTestMain.cpp
    tests/PrompterTest.cpp
    tests/ResourcesTest.cpp
    tests/ProgressDialogTest.cpp
    tests/ControlsTest.cpp
    tests/SkinTest.cpp
    tests/ApplicationTest.cpp
    tests/PanelTest.cpp
    tests/CoolDialogBarTest.cpp
    tests/TopPanelTest.cpp
    LIBS uikit)
if(TARGET uikit_window_tests)
    # The version every deliverable's record carries, as the About box shows it.
    target_compile_definitions(uikit_window_tests PRIVATE FELDANA_GRAB_FOLDER="${CMAKE_BINARY_DIR}/grabs"
                                                          FELDANA_TEST_FULL_VERSION="${PROJECT_VERSION}")
endif()
