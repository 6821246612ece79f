// The export and resize dialogs' templates. Sizes are dialog units of the templates' 8-point sans-serif
// font.

#include "mediapanels/MediapanelsResources.h"
#include "mediapanels/Resource.h"

#include "ui/Resources.h"
#include "ui/WinUser.h"

namespace
{
// Works on true arrays only; given a pointer it would divide the pointer's size and yield a wrong
// count.
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

// DS_SETFONT makes the template's point size and face name count, and the dialog units of all
// positions below follow from that font.
const DWORD kModal = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
const DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// BS_DEFPUSHBUTTON marks the button that Enter presses, so each dialog gives this style to one
// button only.
const DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
const DWORD kText = SS_LEFT | WS_VISIBLE;
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;

// The order of the rows is also the tab order. OK ends at 252 + 50 = 302, level with the group box
// at 7 + 295, which leaves a margin of 7 in the dialog's width of 309. The combo box sits on the
// box's top edge, and its height of 71 includes the dropped list.
const SDialogControl kExportControls[] = {
    {"BUTTON", IDC_STATIC, "", 7, 7, 295, 124, BS_GROUPBOX | WS_VISIBLE, 0},
    // The page area: every page is placed over it.
    {"STATIC", IDC_EXPORT_PAGE_AREA, "Static", 13, 26, 284, 97, SS_LEFT | WS_BORDER | WS_VISIBLE, 0},
    {"BUTTON", IDC_EXPORT_PREVIOUS, "<< Previous", 69, 138, 50, 14, kButton, 0},
    {"BUTTON", IDC_EXPORT_NEXT, "Next >>", 122, 138, 50, 14, kButton, 0},
    {"BUTTON", IDCANCEL, "Cancel", 199, 138, 50, 14, kButton, 0},
    {"BUTTON", IDOK, "OK", 252, 138, 50, 14, kDefault, 0},
    {"COMBOBOX", IDC_EXPORT_PAGE_COMBO, "", 13, 7, 118, 71,
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
};

// Rows are 16 units apart (7, 23, 39), and each label starts 2 or 3 units below the top of its
// field.
const SDialogControl kResizeControls[] = {
    {"STATIC", IDC_WIDTH_LABEL, "Output Width", 8, 9, 48, 8, kText, 0},
    {"EDIT", IDC_WIDTH_FIELD, "", 62, 7, 50, 14, kEdit, 0},
    {"STATIC", IDC_HEIGHT_LABEL, "Output Height", 8, 26, 48, 8, kText, 0},
    {"EDIT", IDC_HEIGHT_FIELD, "", 62, 23, 50, 14, kEdit, 0},
    {"STATIC", IDC_FRAME_RATE_LABEL, "Frame Rate", 8, 42, 48, 8, kText, 0},
    {"EDIT", IDC_FRAME_RATE_FIELD, "", 62, 39, 50, 14, kEdit, 0},
    {"BUTTON", IDCANCEL, "Cancel", 7, 66, 50, 14, kButton, 0},
    {"BUTTON", IDOK, "OK", 62, 66, 50, 14, kDefault, 0},
};

// The controls argument must be the array itself, because COUNT is applied to it here.
#define DIALOG(id, cx, cy, caption, controls)                                                                \
    {                                                                                                        \
        id, nullptr, kModal, 0, 0, 0, cx, cy, nullptr, nullptr, caption, 8, "MS Sans Serif", controls,       \
            COUNT(controls)                                                                                  \
    }

const SDialogTemplate kDialogs[] = {
    DIALOG(IDD_EXPORT_VIDEO, 309, 159, "Export", kExportControls),
    DIALOG(IDD_RESIZE_VIDEO, 119, 87, "Output Video Size", kResizeControls),
};

// Each pointer is followed by its count; the kinds not supplied here are null with 0.
const SResourceTable kExportDialogs = {
    "export dialogs", kDialogs, COUNT(kDialogs), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};
} // namespace

MEDIAPANELS_RESOURCE_AREA(kExportDialogs);
