/*
 * Lays out two child dialogs as constant data and passes them to the mediapanels resource area.
 * The data nests upwards: a control array is named by a dialog template, the templates by one
 * resource table, and the macro on the last line takes that table. No window is created here.
 */
#include "mediapanels/MediapanelsResources.h"
#include "mediapanels/PreviewResource.h"
#include "mediapanels/Resource.h"

#include "ui/WinUser.h"

// The templates of the preview panel and the aspect-ratio panel, in dialog units of their 8-point font.

namespace
{
// Works on real arrays only: given a pointer it would still compile, but divide the pointer's size
// instead of the array's.
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

// DS_CONTROL makes the panel behave as part of the dialog around it, for instance when tabbing.
// WS_VISIBLE is left out, so a panel has to be shown after it is created.
const DWORD kChildPanel = DS_CONTROL | DS_SETFONT | WS_CHILD;
const DWORD kText = SS_LEFT | WS_VISIBLE;

// The second control lacks WS_VISIBLE and starts hidden; it would fill the strip below the video,
// from 165 to 185 of the panel's 186 units.
const SDialogControl kVideoPanelControls[] = {
    {"STATIC", IDC_VIDEO_WINDOW, "", 15, 0, 262, 164, SS_LEFT | SS_SUNKEN | WS_VISIBLE, 0},
    {"STATIC", IDC_PLAYBACK_PLACEHOLDER, "Buttons", 0, 165, 295, 20, SS_LEFT | WS_BORDER, 0},
};

// A combo box's height includes its dropped list. The input combo at 17 with height 93 thus
// reaches down to 110, across the Reset button at 34, but covers it only while the list is open.
const SDialogControl kAspectRatioPanelControls[] = {
    {"STATIC", IDC_STATIC, "Input Aspect Ratio", 7, 7, 60, 8, kText, 0},
    {"COMBOBOX", IDC_INPUT_ASPECT_RATIO, "", 7, 17, 84, 93,
     CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDC_RESET_ASPECT_RATIO, "Reset", 41, 34, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"STATIC", IDC_STATIC, "Output Aspect Ratio", 7, 67, 65, 8, kText, 0},
    {"COMBOBOX", IDC_OUTPUT_ASPECT_RATIO, "", 7, 78, 84, 88,
     CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"STATIC", IDC_STATIC, "Scaling", 9, 99, 24, 8, kText, 0},
    {"COMBOBOX", IDC_SCALING_COMBO, "", 7, 110, 84, 70,
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
};

const SDialogTemplate kPreviewDialogs[] = {
    {IDD_VIDEO_PANEL, nullptr, kChildPanel, 0, 0, 0, 295, 186, nullptr, nullptr, "", 8, "MS Sans Serif",
     kVideoPanelControls, COUNT(kVideoPanelControls)},
    {IDD_ASPECT_RATIO_PANEL, nullptr, kChildPanel, 0, 0, 0, 98, 178, nullptr, nullptr, "", 8, "MS Sans Serif",
     kAspectRatioPanelControls, COUNT(kAspectRatioPanelControls)},
};

// The dialogs are the only entries; the five null and zero pairs leave the table's other lists
// empty.
const SResourceTable kPreviewTable = {"preview",
                                      kPreviewDialogs,
                                      COUNT(kPreviewDialogs),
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
} // namespace

MEDIAPANELS_RESOURCE_AREA(kPreviewTable);
