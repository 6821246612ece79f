// The video, input, output and Windows Media panels' dialog templates. Sizes are dialog units of the
// templates' 8-point sans-serif font; a control without WS_VISIBLE is made hidden.

#include "mediapanels/MediapanelsResources.h"
#include "mediapanels/Resource.h"

#include "ui/CommCtrl.h"
#include "ui/Resources.h"
#include "ui/WinUser.h"

namespace
{
// Needs a true array: for a pointer the division would compile and give a wrong count. For
// kVideoInputControls it gives 9.
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

// DS_CONTROL lets the panel work as part of its parent dialog, with tabbing running through its
// controls. DS_SETFONT says that a point size and a face name follow in the template, as PANEL
// supplies them. WS_VISIBLE is left out, so a panel stays hidden until code shows it.
const DWORD kPanel = DS_CONTROL | DS_SETFONT | WS_CHILD;
// Kept apart from the kinds below so that a row shows whether its control starts visible. A hidden
// control is still created and can be found by its id, so code that attaches to it works the same.
const DWORD kShown = WS_VISIBLE;
const DWORD kText = SS_LEFT;
// The sunken edge marks a value that is shown but cannot be edited.
const DWORD kSunken = SS_LEFT | SS_SUNKEN;
// BS_PUSHBUTTON is zero, so what this adds in practice is the tab stop.
const DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// An automatic check box flips itself on a click, so its state is already the new one when the
// parent is notified.
const DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// Takes a choice from the list but no typed text. It does not sort, so an entry's index follows
// the order of adding, unless a row adds CBS_SORT.
const DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// A combo whose text can be typed (an entry combo).
const DWORD kEditable = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// Without ES_AUTOHSCROLL typing would stop at the field's right edge.
const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// The four numbers in a row are x, y, width and height. A combo's height includes its opened list,
// so 76 does not mean a box that tall. The order of the rows is also the tab order. The size,
// frame rate, aspect and scaling ids come back in the Windows Media templates, so the same code
// can look them up in either. The last row starts hidden yet counts towards the height: 84 + 10
// gives the panel's 94.
const SDialogControl kVideoCodecControls[] = {
    {"STATIC", IDC_COMPRESSOR_LABEL, "Compressor", 0, 2, 43, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_CODEC_COMBO, "", 53, 0, 139, 76, kList | kShown, 0},
    {"BUTTON", IDC_CODEC_ABOUT, "About...", 214, 0, 35, 14, kButton | kShown, 0},
    {"BUTTON", IDC_CODEC_SETTINGS, "More...", 249, 0, 35, 14, kButton | kShown, 0},
    {"STATIC", IDC_QUALITY_LABEL, "Quality", 0, 18, 43, 8, kText | kShown, 0},
    {TRACKBAR_CLASS, IDC_QUALITY_SLIDER, "", 53, 16, 133, 12, TBS_NOTICKS | WS_TABSTOP | kShown, 0},
    {"BUTTON", IDC_KEEP_SIZE, "Use Original Size", 0, 31, 93, 10, kCheck | kShown, 0},
    {"STATIC", IDC_WIDTH_LABEL, "Width", 103, 31, 27, 8, kText | kShown, 0},
    {"EDIT", IDC_WIDTH_FIELD, "", 134, 28, 58, 14, kEdit | kShown, 0},
    {"STATIC", IDC_HEIGHT_LABEL, "Height", 195, 31, 27, 8, kText | kShown, 0},
    {"EDIT", IDC_HEIGHT_FIELD, "", 226, 28, 58, 14, kEdit | kShown, 0},
    {"BUTTON", IDC_KEEP_FRAME_RATE, "Use Original Frame Rate", 0, 49, 93, 10, kCheck | kShown, 0},
    {"STATIC", IDC_FRAME_RATE_LABEL, "Specify", 101, 49, 27, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_FRAME_RATE_COMBO, "", 134, 47, 58, 70, kEditable | kShown, 0},
    {"STATIC", IDC_ASPECT_RATIO_LABEL, "Aspect Ratio", 88, 66, 42, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_ASPECT_RATIO_COMBO, "", 134, 64, 58, 64, kEditable | kShown, 0},
    {"STATIC", IDC_SCALING_LABEL, "Scaling", 195, 66, 27, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_SCALING_COMBO, "", 226, 63, 58, 65, kList | kShown, 0},
    {"BUTTON", IDC_REGULATE_TIMECODE, "Regulate Timecode", 0, 84, 93, 10, kCheck, 0},
};

// The narrow Windows Media panel: the profile shown in a bordered static with the buttons under it, the
// profile list hidden.
const SDialogControl kWindowsMediaControls[] = {
    {"STATIC", IDC_WM_VERSION_LABEL, "Version", 0, 2, 40, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_WM_VERSION_COMBO, "", 45, 0, 65, 92, kList | kShown, 0},
    {"STATIC", IDC_WM_PROFILE_LABEL, "Profile", 0, 18, 40, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_WM_PROFILE_COMBO, "", 0, 28, 110, 85, kList, 0},
    {"STATIC", IDC_WM_PROFILE_NAME, "Profile", 0, 28, 110, 40, kText | WS_BORDER | kShown, 0},
    {"BUTTON", IDC_WM_PREVIOUS_PROFILE, "<<", 0, 72, 30, 14, kButton | kShown, 0},
    {"BUTTON", IDC_WM_NEXT_PROFILE, ">>", 32, 72, 30, 14, kButton | kShown, 0},
    {"BUTTON", IDC_WM_SELECT_PROFILE, "Select...", 64, 72, 46, 14, kButton | kShown, 0},
    {"BUTTON", IDC_KEEP_SIZE, "Use Original Size", 0, 92, 93, 10, kCheck, 0},
    {"STATIC", IDC_WIDTH_LABEL, "Width", 0, 107, 27, 8, kText, 0},
    {"EDIT", IDC_WIDTH_FIELD, "", 30, 104, 58, 14, kEdit, 0},
    {"STATIC", IDC_HEIGHT_LABEL, "Height", 0, 123, 27, 8, kText, 0},
    {"EDIT", IDC_HEIGHT_FIELD, "", 30, 120, 58, 14, kEdit, 0},
    {"BUTTON", IDC_KEEP_FRAME_RATE, "Use Original Frame Rate", 0, 137, 93, 10, kCheck, 0},
    {"STATIC", IDC_FRAME_RATE_LABEL, "Specify", 0, 152, 27, 8, kText, 0},
    {"COMBOBOX", IDC_FRAME_RATE_COMBO, "", 30, 150, 58, 70, kEditable, 0},
    {"STATIC", IDC_ASPECT_RATIO_LABEL, "Aspect Ratio:", 0, 168, 45, 8, kText, 0},
    {"COMBOBOX", IDC_ASPECT_RATIO_COMBO, "", 50, 166, 58, 64, kEditable, 0},
    {"STATIC", IDC_SCALING_LABEL, "Scaling", 0, 184, 27, 8, kText, 0},
    {"COMBOBOX", IDC_SCALING_COMBO, "", 50, 182, 58, 65, kEditable, 0},
    {"BUTTON", IDC_REGULATE_TIMECODE, "Regulate Timecode", 0, 197, 93, 10, kCheck, 0},
};

// The export dialog's page: the version and profile lists, the rest hidden.
const SDialogControl kWindowsMediaPageControls[] = {
    {"STATIC", IDC_WM_VERSION_LABEL, "Version", 0, 2, 45, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_WM_VERSION_COMBO, "", 50, 0, 52, 92, kList | kShown, 0},
    {"STATIC", IDC_WM_PROFILE_LABEL, "Profile", 0, 16, 45, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_WM_PROFILE_COMBO, "", 50, 14, 233, 85, kList | kShown, 0},
    {"STATIC", IDC_WM_PROFILE_NAME, "Profile", 110, 0, 100, 12, kText | WS_BORDER, 0},
    {"BUTTON", IDC_WM_PREVIOUS_PROFILE, "<<", 214, 0, 20, 12, kButton, 0},
    {"BUTTON", IDC_WM_NEXT_PROFILE, ">>", 236, 0, 20, 12, kButton, 0},
    {"BUTTON", IDC_WM_SELECT_PROFILE, "Select...", 258, 0, 25, 12, kButton, 0},
    {"BUTTON", IDC_KEEP_SIZE, "Use Original Size", 0, 35, 93, 10, kCheck, 0},
    {"STATIC", IDC_WIDTH_LABEL, "Width", 103, 35, 27, 8, kText, 0},
    {"EDIT", IDC_WIDTH_FIELD, "", 134, 32, 58, 14, kEdit, 0},
    {"STATIC", IDC_HEIGHT_LABEL, "Height", 195, 35, 27, 8, kText, 0},
    {"EDIT", IDC_HEIGHT_FIELD, "", 226, 32, 57, 14, kEdit, 0},
    {"BUTTON", IDC_KEEP_FRAME_RATE, "Use Original Frame Rate", 0, 52, 93, 10, kCheck, 0},
    {"STATIC", IDC_FRAME_RATE_LABEL, "Specify", 101, 52, 27, 8, kText, 0},
    {"COMBOBOX", IDC_FRAME_RATE_COMBO, "", 134, 50, 58, 70, kEditable, 0},
    {"STATIC", IDC_ASPECT_RATIO_LABEL, "Aspect Ratio", 88, 68, 42, 8, kText, 0},
    {"COMBOBOX", IDC_ASPECT_RATIO_COMBO, "", 134, 66, 58, 64, kEditable, 0},
    {"STATIC", IDC_SCALING_LABEL, "Scaling", 195, 68, 27, 8, kText, 0},
    {"COMBOBOX", IDC_SCALING_COMBO, "", 226, 66, 57, 65, kEditable, 0},
    {"BUTTON", IDC_REGULATE_TIMECODE, "Regulate Timecode", 0, 72, 93, 10, kCheck, 0},
};

// The sunken statics start empty and are filled at run time. Label and value pairs repeat every 26
// units (4, 30, 56, 82), with the value 10 below its label. Just the aspect ratio can be changed
// here, by the combo and its reset button.
const SDialogControl kVideoInputControls[] = {
    {"STATIC", IDC_WIDTH_LABEL, "Width", 4, 4, 102, 8, kText | kShown, 0},
    {"STATIC", IDC_INPUT_WIDTH, "", 4, 14, 102, 12, kSunken | kShown, 0},
    {"STATIC", IDC_HEIGHT_LABEL, "Height", 4, 30, 102, 8, kText | kShown, 0},
    {"STATIC", IDC_INPUT_HEIGHT, "", 4, 40, 102, 12, kSunken | kShown, 0},
    {"STATIC", IDC_FRAME_RATE_LABEL, "Frame Rate", 4, 56, 102, 8, kText | kShown, 0},
    {"STATIC", IDC_INPUT_FRAME_RATE, "", 4, 66, 102, 12, kSunken | kShown, 0},
    {"STATIC", IDC_ASPECT_RATIO_LABEL, "Aspect Ratio:", 4, 82, 102, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_INPUT_ASPECT_COMBO, "", 4, 92, 48, 64, kEditable | kShown, 0},
    {"BUTTON", IDC_INPUT_RESET, "Reset", 56, 91, 40, 14, kButton | kShown, 0},
};

// The tab control covers the whole 110 by 180 panel; its tabs and pages are not part of the
// template and have to be added by code.
const SDialogControl kInputControls[] = {
    {WC_TABCONTROL, IDC_INPUT_TABS, "", 0, 0, 110, 180, WS_TABSTOP | kShown, 0},
};

// This type list is sorted by its text, unlike the other file type lists here, so an index says
// nothing about the order of adding. The tabs fill what is left under it: 16 + 164 makes the
// panel's 180.
const SDialogControl kOutputControls[] = {
    {"STATIC", IDC_FILE_TYPE_LABEL, "Output to:", 0, 2, 40, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_FILE_TYPE_COMBO, "", 42, 0, 68, 80, kList | CBS_SORT | kShown, 0},
    {WC_TABCONTROL, IDC_OUTPUT_TABS, "", 0, 16, 110, 164, WS_TABSTOP | kShown, 0},
};

// The codec area is a placeholder: CVideoOutputPanel puts the Windows Media panel in its place and
// starts the accordion at the same top edge. Moving its y of 16 therefore moves the sections as
// well.
const SDialogControl kVideoOutputControls[] = {
    {"STATIC", IDC_FILE_TYPE_LABEL, "File Type", 0, 2, 40, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_FILE_TYPE_COMBO, "", 42, 0, 68, 80, kList | kShown, 0},
    {"STATIC", IDC_CODEC_AREA, "Codec Area", 0, 16, 110, 60, kText | WS_BORDER | kShown, 0},
};

// As with the input panel, a bare tab control of the panel's own size.
const SDialogControl kVideoConvertControls[] = {
    {WC_TABCONTROL, IDC_VIDEO_CONVERT_TABS, "", 0, 0, 163, 200, WS_TABSTOP | kShown, 0},
};

// The audio containers stay in the order they are added: the type controller maps them by index.
const SDialogControl kAudioOutputControls[] = {
    {"STATIC", IDC_FILE_TYPE_LABEL, "File Type", 0, 2, 40, 8, kText | kShown, 0},
    {"COMBOBOX", IDC_FILE_TYPE_COMBO, "", 42, 0, 68, 80, kList | kShown, 0},
    {"STATIC", IDC_CODEC_AREA, "Codec Area", 0, 16, 110, 207, kText | WS_BORDER | kShown, 0},
};

// The controls argument has to be the array itself, because COUNT takes its size. The position is
// left at 0, 0 for the code that places the panel. The font fixes the size of a dialog unit, so
// another face or point size would rescale every row above.
#define PANEL(id, cx, cy, controls)                                                                          \
    {                                                                                                        \
        id, nullptr, kPanel, 0, 0, 0, cx, cy, nullptr, nullptr, "", 8, "MS Sans Serif", controls,            \
            COUNT(controls)                                                                                  \
    }

// The sizes are written by hand and have to cover the lowest and rightmost control. For the
// Windows Media panel 197 + 10 gives 207, and for the page 50 + 233 gives 283 and 72 + 10 gives
// 82. A row added below these needs a larger height here, or it is cut off at the panel's edge.
const SDialogTemplate kDialogs[] = {
    PANEL(IDD_VIDEO_CODEC_PANEL, 284, 94, kVideoCodecControls),
    PANEL(IDD_WINDOWS_MEDIA_PANEL, 110, 207, kWindowsMediaControls),
    PANEL(IDD_WINDOWS_MEDIA_PAGE, 283, 82, kWindowsMediaPageControls),
    PANEL(IDD_VIDEO_INPUT_PANEL, 110, 180, kVideoInputControls),
    PANEL(IDD_INPUT_PANEL, 110, 180, kInputControls),
    PANEL(IDD_OUTPUT_PANEL, 110, 180, kOutputControls),
    PANEL(IDD_VIDEO_OUTPUT_PANEL, 110, 221, kVideoOutputControls),
    PANEL(IDD_VIDEO_CONVERT_PANEL, 163, 200, kVideoConvertControls),
    PANEL(IDD_AUDIO_OUTPUT_PANEL, 110, 224, kAudioOutputControls),
};

// Pointers and counts go in pairs; the pairs with null and 0 stand for kinds of resource this
// table does not have. It points at the arrays without copying them, which holds because they last
// as long as the program.
const SResourceTable kVideoPanels = {"video panels", kDialogs, COUNT(kDialogs), nullptr, 0,       nullptr, 0,
                                     nullptr,        0,        nullptr,         0,       nullptr, 0};
} // namespace

// The tables are private to the unnamed namespace, so it is through this line that they are handed
// on.
MEDIAPANELS_RESOURCE_AREA(kVideoPanels);
