/*
 * Holds the constant data for the path panels: control lists, the dialog templates built on them,
 * and the button icons. One table ties these together, and the last line enters it in the
 * library's resource section, from which UMediapanelsResources::Join copies the records. The
 * templates reuse the same control ids for label, field and browse button, so code can address
 * these alike in each of them.
 */
#include "mediapanels/MediapanelsResources.h"
#include "mediapanels/Resource.h"

#include "ui/WinUser.h"

// The path panels' templates and the icons of their buttons. Sizes are dialog units of the templates'
// 8-point sans-serif font.

namespace
{
// Works on true arrays only; a pointer would give a wrong count without an error.
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

const DWORD kChildPanel = DS_CONTROL | DS_SETFONT | WS_CHILD;
const DWORD kLabel = SS_LEFT | WS_VISIBLE;
const DWORD kField = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
const DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
// BS_ICON makes the button draw an icon instead of its caption, so the text in the lists below
// does not show.
const DWORD kIconButton = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;

// The numbers are left, top, width and height. The field ends at 62 + 318 = 380, and the buttons
// follow edge to edge from 382 to 436, within the panel's width of 439.
const SDialogControl kFilePathPanelControls[] = {
    {"STATIC", IDC_PATH_LABEL, "File Path:", 2, 5, 58, 8, kLabel, 0},
    {"EDIT", IDC_PATH_FIELD, "", 62, 2, 318, 13, kField, 0},
    {"BUTTON", IDC_PATH_BROWSE, "...", 382, 2, 18, 13, kButton, 0},
    {"BUTTON", IDC_PATH_PLAY, "Play", 400, 2, 18, 13, kIconButton, 0},
    {"BUTTON", IDC_PATH_FOLDER, "...", 418, 2, 18, 13, kIconButton, 0},
};

// The export dialog's page: the field over two lines, the buttons under its right end.
const SDialogControl kFilePathPageControls[] = {
    {"STATIC", IDC_PATH_LABEL, "File Path", 0, 2, 46, 8, kLabel, 0},
    {"EDIT", IDC_PATH_FIELD, "", 48, 0, 235, 23,
     ES_MULTILINE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDC_PATH_FOLDER, "...", 229, 23, 18, 13, kIconButton, 0},
    {"BUTTON", IDC_PATH_PLAY, "Play", 247, 23, 18, 13, kIconButton, 0},
    {"BUTTON", IDC_PATH_BROWSE, "...", 265, 23, 18, 13, kButton, 0},
};

// With one button fewer than the file panel, the field is wider and ends at 62 + 336 = 398, just
// before the browse button at 399.
const SDialogControl kDirectoryPathPanelControls[] = {
    {"STATIC", IDC_PATH_LABEL, "Directory:", 2, 5, 58, 8, kLabel, 0},
    {"EDIT", IDC_PATH_FIELD, "", 62, 2, 336, 12, kField, 0},
    {"BUTTON", IDC_PATH_BROWSE, "...", 399, 2, 18, 13, kButton, 0},
    {"BUTTON", IDC_PATH_EXPLORE, "...", 418, 2, 18, 13, kIconButton, 0},
};

// Takes the control count from the array itself, so a control added to a list needs no second
// change.
#define DIALOG(id, cx, cy, controls)                                                                         \
    {                                                                                                        \
        id, nullptr, kChildPanel, 0, 0, 0, cx, cy, nullptr, nullptr, "", 8, "MS Sans Serif", controls,       \
            COUNT(controls)                                                                                  \
    }

const SDialogTemplate kDialogs[] = {
    DIALOG(IDD_FILE_PATH_PANEL, 439, 18, kFilePathPanelControls),
    DIALOG(IDD_FILE_PATH_PAGE, 283, 36, kFilePathPageControls),
    DIALOG(IDD_DIRECTORY_PATH_PANEL, 439, 18, kDirectoryPathPanelControls),
};

// The pictures are named by resource path; the middle member stays null.
const SPictureResource kIcons[] = {
    {IDI_PLAY_FILE, nullptr, ":/mediapanels/play-file.png"},
    {IDI_OPEN_FOLDER, nullptr, ":/mediapanels/open-folder.png"},
};

// Each kind is a pointer followed by its count, in the order dialogs, menus, strings, bitmaps,
// icons, cursors; the kinds not used here are null and 0.
const SResourceTable kPathPanelResources = {
    "path panels", kDialogs, COUNT(kDialogs), nullptr,       0,       nullptr, 0,
    nullptr,       0,        kIcons,          COUNT(kIcons), nullptr, 0};
} // namespace

// Without this entry the table would still compile, but Join would not find it and the dialogs
// would be missing from the module.
MEDIAPANELS_RESOURCE_AREA(kPathPanelResources);
