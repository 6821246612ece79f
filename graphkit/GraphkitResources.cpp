#include "graphkit/Resource.h"

#include "ui/CommCtrl.h"
#include "ui/Resources.h"
#include "ui/WinUser.h"

// graphkit's resource table: what a resource script holds for the library.

namespace
{
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

const SStringEntry kStrings[] = {
    {IDS_DIRECTX_REQUIRED, "This software requires DirectX 8.0 and above to run. Please install the latest "
                           "version of DirectX."},
    {IDS_WMF_REQUIRED, "This software requires Windows Media Format 9.0 and above to run. Please install the "
                       "latest version of WMF."},
};

const DWORD kIconButton = BS_PUSHBUTTON | BS_ICON | WS_TABSTOP | WS_VISIBLE;

// The slider is never shown: it is kept up to date all the same.
const SDialogControl kPlaybackPanelControls[] = {
    {"msctls_trackbar32", IDC_PLAYBACK_SLIDER, "Slider1", 3, 2, 196, 15, TBS_NOTICKS | WS_TABSTOP, 0},
    {"BUTTON", IDC_PLAYBACK_PLAY, "Play", 207, 2, 20, 15, kIconButton, 0},
    {"BUTTON", IDC_PLAYBACK_PAUSE, "Pause", 227, 2, 20, 15, kIconButton, 0},
    {"BUTTON", IDC_PLAYBACK_STOP, "Stop", 245, 2, 20, 15, kIconButton, 0},
};

const SDialogTemplate kDialogs[] = {
    {IDD_PLAYBACK_PANEL, nullptr, DS_CONTROL | DS_SETFONT | WS_CHILD, 0, 0, 0, 274, 20, nullptr, nullptr, "",
     8, "MS Sans Serif", kPlaybackPanelControls, COUNT(kPlaybackPanelControls)},
};

const SResourceTable kTable = {
    "graphkit", kDialogs, COUNT(kDialogs), nullptr, 0,       kStrings, COUNT(kStrings),
    nullptr,    0,        nullptr,         0,       nullptr, 0};

HINSTANCE sModule = nullptr;
} // namespace

void UGraphkitResources::Join()
{
    if (!sModule)
        sModule = RegisterResourceModule(&kTable, FALSE);
}

void UGraphkitResources::Leave()
{
    if (sModule)
        UnregisterResourceModule(sModule);
    sModule = nullptr;
}

HINSTANCE UGraphkitResources::GetModule()
{
    return sModule;
}
