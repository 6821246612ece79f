/*
 * Describes two slide-show dialogs as constant tables: the controls of each, the dialogs with
 * their sizes, and one resource table given to MEDIAPANELS_RESOURCE_AREA. The order of the
 * controls matters, since Windows takes the tab order and the radio groups from it: WS_GROUP on
 * Manual opens a group that Automatic joins, and WS_GROUP on the duration combo ends it.
 */
#include "mediapanels/MediapanelsResources.h"
#include "mediapanels/PanelTemplate.h"
#include "mediapanels/Resource.h"

#include "ui/WinUser.h"

// The dialogs of the slide-show panels. Sizes are dialog units of the 8-point sans-serif font.

namespace
{
const DWORD kText = SS_LEFT | WS_VISIBLE;
// The height of 80 given to these combos includes the dropped-down list, not just the edit line.
const DWORD kEditableCombo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

// The picture area is where the slide's picture is letter-boxed into.
const SDialogControl kSlideInfoControls[] = {
    {"STATIC", IDC_SLIDE_PICTURE, "", 4, 4, 120, 90, SS_BLACKFRAME | WS_VISIBLE, 0},
    {"STATIC", IDC_STATIC, "Image Aspect Ratio", 132, 6, 80, 8, kText, 0},
    {"COMBOBOX", IDC_ASPECT_RATIO_COMBO, "", 132, 16, 80, 80, kEditableCombo, 0},
    {"BUTTON", IDC_SLIDE_DURATION_GROUP, "Slide Duration", 132, 36, 80, 58, BS_GROUPBOX | WS_VISIBLE, 0},
    {"BUTTON", IDC_SLIDE_MANUAL, "Manual", 138, 48, 60, 10,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDC_SLIDE_AUTOMATIC, "Automatic", 138, 60, 60, 10, BS_AUTORADIOBUTTON | WS_VISIBLE, 0},
    {"COMBOBOX", IDC_SLIDE_DURATION_COMBO, "", 138, 74, 30, 80, kEditableCombo | WS_GROUP, 0},
    {"STATIC", IDC_STATIC, "sec/slide", 172, 76, 36, 8, kText, 0},
};

// Control identifiers need to be unique only within one dialog, so the duration ones serve in
// both.
const SDialogControl kSlideShowControls[] = {
    {"STATIC", IDC_SLIDE_DURATION_GROUP, "Slide Duration", 4, 6, 50, 8, kText, 0},
    {"COMBOBOX", IDC_SLIDE_DURATION_COMBO, "", 56, 4, 40, 80,
     CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
};

// The first size leaves a margin of 4 at the right and bottom: 132 + 80 + 4 = 216 and 4 + 90 + 4 =
// 98.
const SDialogTemplate kDialogs[] = {
    MEDIAPANELS_PANEL(IDD_SLIDE_INFO_PANEL, 216, 98, kSlideInfoControls),
    MEDIAPANELS_PANEL(IDD_SLIDE_SHOW_PANEL, 100, 18, kSlideShowControls),
};

const SResourceTable kSlideShowResources = {"mediapanels-slideshow",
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
MEDIAPANELS_RESOURCE_AREA(kSlideShowResources);
} // namespace
