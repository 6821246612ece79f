#pragma once

// graphkit's resources: the texts of the start-up checks and the transport bar's template. The library joins
// the program's resource chain when it loads, so every module finds them by id (the program's own first).

#include "graphkit/Export.h"

#include "win32/Types.h"

enum EGraphkitString : unsigned int
{
    IDS_DIRECTX_REQUIRED = 4101,
    IDS_WMF_REQUIRED = 4102,
};

// The transport bar under a preview.
enum EGraphkitDialog : unsigned int
{
    IDD_PLAYBACK_PANEL = 1010,
    IDC_PLAYBACK_STOP = 1000,
    IDC_PLAYBACK_PAUSE = 1001,
    IDC_PLAYBACK_PLAY = 1002,
    IDC_PLAYBACK_SLIDER = 1003,
};

// The transport bar's icons, the program's: found through the resource chain.
enum EGraphkitIcon : unsigned int
{
    IDI_PLAYBACK_PLAY = 11001,
    IDI_PLAYBACK_PAUSE = 11028,
    IDI_PLAYBACK_STOP = 11029,
};

class GRAPHKIT_API UGraphkitResources
{
public:
    // Called by the library's start and stop.
    static void Join();
    static void Leave();
    // graphkit's own resource module, null while it has not joined.
    static HINSTANCE GetModule();
};
