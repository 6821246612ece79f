/*
 * Holds the layouts of two recording panels as constant tables and passes them to the mediapanels
 * resource area. Shared style constants keep controls of one kind alike, and the control arrays go
 * through a panel macro into a single resource table. The screen input layout holds the controls
 * of every capture mode at once, some at the same place, so code has to show and hide them to suit
 * the mode.
 */
#include "mediapanels/MediapanelsResources.h"
#include "mediapanels/PanelTemplate.h"
#include "mediapanels/Resource.h"

#include "ui/WinUser.h"

// The dialogs of the recording panels: the hot-key panel and the screen input panel. Sizes are dialog
// units of the 8-point sans-serif font.

namespace
{
const DWORD kText = SS_LEFT | WS_VISIBLE;
// An automatic check box flips its own mark on a click, so a click handler can read the new state
// straight from the control.
const DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// This combo style lets the user pick from the list but not type, so the selected text is one of
// the strings that code added.
const DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// Without ES_AUTOHSCROLL typing would stop at the edge of the box, which is just 36 units wide in
// the fields below.
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// One row of controls: the combo ends at 160 + 66 = 226 in a panel 230 wide. Its height of 120 is
// for the dropped list, so it may exceed the panel's 16.
const SDialogControl kHotKeyControls[] = {
    {"STATIC", IDC_HOT_KEY_LABEL, "Label", 2, 4, 60, 8, kText, 0},
    {"BUTTON", IDC_HOT_KEY_CTL, "CTL", 64, 3, 28, 10, kCheckBox, 0},
    {"BUTTON", IDC_HOT_KEY_ALT, "ALT", 94, 3, 28, 10, kCheckBox, 0},
    {"BUTTON", IDC_HOT_KEY_SHIFT, "SHIFT", 124, 3, 34, 10, kCheckBox, 0},
    {"COMBOBOX", IDC_HOT_KEY_CODE, "", 160, 2, 66, 120, kDropList, 0},
};

// The picker stands over the pick button's place; the window title takes the coordinates' row in window
// mode, where they are hidden.
const SDialogControl kScreenInputControls[] = {
    {"STATIC", IDC_STATIC, "From", 4, 6, 24, 8, kText, 0},
    {"COMBOBOX", IDC_CAPTURE_COMBO, "", 30, 4, 80, 80, kDropList, 0},
    {"BUTTON", IDC_CAPTURE_PICK, "Pick Region...", 116, 3, 62, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE,
     0},
    {"STATIC", IDC_CAPTURE_PICKER, "Picker", 116, 3, 20, 20, SS_NOTIFY | WS_VISIBLE, 0},
    {"STATIC", IDC_CAPTURE_X_LABEL, "X:", 4, 25, 12, 8, kText, 0},
    {"EDIT", IDC_CAPTURE_X, "", 30, 23, 36, 12, kEdit, 0},
    {"STATIC", IDC_CAPTURE_Y_LABEL, "Y:", 74, 25, 12, 8, kText, 0},
    {"EDIT", IDC_CAPTURE_Y, "", 100, 23, 36, 12, kEdit, 0},
    {"STATIC", IDC_WIDTH_LABEL, "Width:", 4, 41, 26, 8, kText, 0},
    {"EDIT", IDC_WIDTH_FIELD, "", 30, 39, 36, 12, kEdit, 0},
    {"STATIC", IDC_HEIGHT_LABEL, "Height:", 74, 41, 26, 8, kText, 0},
    {"EDIT", IDC_HEIGHT_FIELD, "", 100, 39, 36, 12, kEdit, 0},
    {"BUTTON", IDC_CAPTURE_CURSOR, "Capture Cursor", 4, 57, 80, 10, kCheckBox, 0},
    {"BUTTON", IDC_CAPTURE_AUDIO, "Record Audio", 90, 57, 80, 10, kCheckBox, 0},
    {"STATIC", IDC_CAPTURE_WINDOW_NAME, "Window title...", 4, 25, 176, 8, SS_LEFTNOWORDWRAP, 0},
};

// The numbers are width and height. In the second panel the check boxes end lowest, at 57 + 10 =
// 67 of 70 units; a further row needs a greater height here too.
const SDialogTemplate kDialogs[] = {
    MEDIAPANELS_PANEL(IDD_HOT_KEY_PANEL, 230, 16, kHotKeyControls),
    MEDIAPANELS_PANEL(IDD_SCREEN_INPUT_PANEL, 184, 70, kScreenInputControls),
};

const SResourceTable kRecorderResources = {"mediapanels-recorder",
                                           kDialogs,
                                           MEDIAPANELS_COUNT(kDialogs),
                                           nullptr,
                                           0,
                                           nullptr,
                                           0,
                                           nullptr,
                                           0,
                                           nullptr,
                                           0,
                                           nullptr,
                                           0};
MEDIAPANELS_RESOURCE_AREA(kRecorderResources);
} // namespace
