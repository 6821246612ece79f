// The audio panels' dialog templates. Sizes are dialog units of the templates' 8-point sans-serif font.

#include "mediapanels/MediapanelsResources.h"
#include "mediapanels/Resource.h"

#include "ui/Resources.h"
#include "ui/WinUser.h"

namespace
{
// Works on a real array only; a pointer would compile and give a wrong count. For kCodecControls
// it gives 11.
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

// WS_CHILD and DS_CONTROL let the dialog sit inside another window and take part in its keyboard
// navigation. DS_SETFONT tells Windows that the template carries a font. WS_VISIBLE is absent, so
// a panel starts hidden.
const DWORD kPanel = DS_CONTROL | DS_SETFONT | WS_CHILD;
const DWORD kText = SS_LEFT | WS_VISIBLE;
// The user can pick from such a list but not type into it. Entries stay in the order in which they
// were added.
const DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
// With CBS_SORT an entry's position is not its device or connector index, so selections must go by
// text, as CAudioSourceController makes them.
const DWORD kSortedList = kList | CBS_SORT;
// Plain radio buttons: the controllers set their state.
const DWORD kRadio = BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
// Lacks WS_VISIBLE. In the narrow codec panel the box spans y 28 to 38 and the Sample Rate label
// 30 to 38, so showing it would cover the label.
const DWORD kHiddenCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
const DWORD kSunken = SS_LEFT | SS_SUNKEN | WS_VISIBLE;

// A combo's height includes its dropped list: the codec combo starts at y 12 with height 100, yet
// the next visible control starts at 30.
const SDialogControl kCodecControls[] = {
    {"STATIC", IDC_AUDIO_CODEC_LABEL, "Compressor", 0, 2, 110, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_CODEC_COMBO, "", 0, 12, 110, 100, kList, 0},
    {"BUTTON", IDC_AUDIO_KEEP_ORIGINAL, "Keep Original Attributes", 0, 28, 110, 10, kHiddenCheck, 0},
    {"STATIC", IDC_AUDIO_RATE_LABEL, "Sample Rate", 0, 30, 110, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_RATE_COMBO, "", 0, 40, 110, 100, kList, 0},
    {"BUTTON", IDC_AUDIO_STEREO, "Stereo", 0, 57, 50, 10, kRadio, 0},
    {"BUTTON", IDC_AUDIO_MONO, "Mono", 55, 57, 50, 10, kRadio, 0},
    {"STATIC", IDC_AUDIO_BITS_LABEL, "Resolution", 0, 72, 110, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_BITS_COMBO, "", 0, 82, 110, 60, kList, 0},
    {"STATIC", IDC_AUDIO_BITRATE_LABEL, "Bitrate", 0, 100, 110, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_BITRATE_COMBO, "", 0, 110, 110, 100, kList, 0},
};

// The export dialog's page: the same controls on three rows.
const SDialogControl kWideCodecControls[] = {
    {"STATIC", IDC_AUDIO_CODEC_LABEL, "Codec", 0, 2, 43, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_CODEC_COMBO, "", 53, 0, 139, 100, kList, 0},
    {"BUTTON", IDC_AUDIO_KEEP_ORIGINAL, "Keep Original Attributes", 200, 1, 84, 10, kHiddenCheck, 0},
    {"STATIC", IDC_AUDIO_RATE_LABEL, "Sample Rate", 0, 20, 50, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_RATE_COMBO, "", 53, 18, 139, 100, kList, 0},
    {"BUTTON", IDC_AUDIO_STEREO, "Stereo", 200, 19, 40, 10, kRadio, 0},
    {"BUTTON", IDC_AUDIO_MONO, "Mono", 244, 19, 40, 10, kRadio, 0},
    {"STATIC", IDC_AUDIO_BITS_LABEL, "Resolution", 0, 38, 50, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_BITS_COMBO, "", 53, 36, 70, 60, kList, 0},
    {"STATIC", IDC_AUDIO_BITRATE_LABEL, "Bitrate", 130, 38, 30, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_BITRATE_COMBO, "", 164, 36, 120, 100, kList, 0},
};

// The stereo and mono IDs are the same as in the codec panels, which works because an ID has to be
// unique only within its own dialog.
const SDialogControl kInputControls[] = {
    {"STATIC", IDC_AUDIO_RATE_LABEL, "Sample Rate", 4, 4, 102, 8, kText, 0},
    {"STATIC", IDC_AUDIO_RATE_TEXT, "", 4, 14, 102, 12, kSunken, 0},
    {"BUTTON", IDC_AUDIO_STEREO, "Stereo", 4, 32, 48, 10, kRadio, 0},
    {"BUTTON", IDC_AUDIO_MONO, "Mono", 56, 32, 48, 10, kRadio, 0},
    {"STATIC", IDC_AUDIO_BITS_LABEL, "Resolution", 4, 48, 102, 8, kText, 0},
    {"STATIC", IDC_AUDIO_BITS_TEXT, "", 4, 58, 102, 12, kSunken, 0},
};

const SDialogControl kSourceControls[] = {
    {"STATIC", IDC_AUDIO_DEVICE_LABEL, "Device", 0, 2, 110, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_DEVICE_COMBO, "", 0, 12, 110, 100, kSortedList, 0},
    {"STATIC", IDC_AUDIO_CONNECTOR_LABEL, "Connector", 0, 30, 110, 8, kText, 0},
    {"COMBOBOX", IDC_AUDIO_CONNECTOR_COMBO, "", 0, 40, 110, 100, kSortedList, 0},
};

// The controls argument must be the array's own name, because COUNT is applied to it.
#define PANEL(id, cx, cy, controls)                                                                          \
    {                                                                                                        \
        id, nullptr, kPanel, 0, 0, 0, cx, cy, nullptr, nullptr, "", 8, "MS Sans Serif", controls,            \
            COUNT(controls)                                                                                  \
    }

// The sizes follow from the controls. The page is 284 wide because Mono ends at 244 + 40, and 52
// high because its last row starts at 36 and leaves 16 for a closed combo.
const SDialogTemplate kDialogs[] = {
    PANEL(IDD_AUDIO_CODEC_PANEL, 110, 126, kCodecControls),
    PANEL(IDD_AUDIO_CODEC_PAGE, 284, 52, kWideCodecControls),
    PANEL(IDD_AUDIO_INPUT_PANEL, 110, 180, kInputControls),
    PANEL(IDD_AUDIO_SOURCE_PANEL, 110, 56, kSourceControls),
};

const SResourceTable kAudioPanels = {"audio panels", kDialogs, COUNT(kDialogs), nullptr, 0,       nullptr, 0,
                                     nullptr,        0,        nullptr,         0,       nullptr, 0};
} // namespace

MEDIAPANELS_RESOURCE_AREA(kAudioPanels);
