#pragma once

// uikit's resources: dialog templates, their controls, bitmaps, a menu and strings. The library joins the
// program's resource chain when it loads, so every module finds them by id (the program's own first).

#include "uikit/Export.h"

#include "win32/Types.h"

enum EUikitDialog : unsigned int
{
    IDD_PROMPTER = 1000,
    IDD_SELECTOR = 1001,
    IDD_IP_PROMPTER = 1021,
    IDD_PROGRESS = 1022,
    IDD_ABOUT = 1024,
    IDD_REPEAT_PROMPTER = 1027,
    IDD_EXPAND_PANEL = 1032,
};

enum EUikitBitmap : unsigned int
{
    IDB_SPLASH = 1023,
    IDB_ABOUT = 1025,
    IDB_EXPAND_NORMAL = 1033,
    IDB_EXPAND_PRESSED = 1034,
    IDB_EXPAND_FOCUSED = 1035,
    IDB_EXPAND_DISABLED = 1036,
    IDB_EXPAND_CHECKED = 1037,
};

enum EUikitControl : unsigned int
{
    IDC_PROMPT_TEXT = 1000,
    IDC_RESPONSE_EDIT = 1001,
    IDC_SELECTION_LIST = 1002,
    IDC_IP_ADDRESS = 1012,
    IDC_PROGRESS_TEXT = 1013,
    IDC_PROGRESS_BAR = 1014,
    IDC_DETAIL_TEXT = 1015,
    IDC_DETAIL_BAR = 1016,
    IDC_ABOUT_PRODUCT = 1018,
    IDC_ABOUT_VERSION = 1019,
    IDC_ABOUT_LIST = 1020,
    IDC_ABOUT_TEXT = 1021,
    IDC_APPLY_TO_ALL = 1022,
    IDC_ABOUT_MORE = 1023,
    IDC_EXPAND_BUTTON = 1023,
    IDC_EXPAND_TITLE = 1025,
    IDC_EXPAND_MARKER = 1026,
};

enum EUikitMenu : unsigned int
{
    IDR_UIKIT_MENU = 1031,
    ID_DOWNLOAD_DX = 32771,
    ID_DOWNLOAD_WMF = 32772,
    ID_DOWNLOAD_ASPI = 32773,
    ID_DOWNLOAD_OGG_VORBIS = 32774,
    ID_DOWNLOAD_AC3 = 32775,
    ID_DOWNLOAD_DIVX = 32776,
};

class UIKIT_API UUikitResources
{
public:
    // Called by the library's start and stop.
    static void Join();
    static void Leave();
    // uikit's own resource module, null while it has not joined.
    static HINSTANCE GetModule();
};
