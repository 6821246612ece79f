#pragma once

// uikit's resources: dialog templates, their controls, bitmaps, icons, cursors, a menu and strings. The library joins the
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
    IDD_EDIT_PANE = 1020,
    IDD_DESKTOP = 11011,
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
    // The style buttons of the edit pane: normal, pressed and checked each.
    IDB_TEXT_BOLD = 1002,
    IDB_TEXT_BOLD_PRESSED = 1003,
    IDB_TEXT_BOLD_CHECKED = 1004,
    IDB_TEXT_ITALIC = 1005,
    IDB_TEXT_ITALIC_PRESSED = 1006,
    IDB_TEXT_ITALIC_CHECKED = 1007,
    IDB_TEXT_UNDERLINE = 1008,
    IDB_TEXT_UNDERLINE_PRESSED = 1009,
    IDB_TEXT_UNDERLINE_CHECKED = 1010,
    IDB_TEXT_LEFT = 1011,
    IDB_TEXT_LEFT_PRESSED = 1012,
    IDB_TEXT_LEFT_CHECKED = 1013,
    IDB_TEXT_CENTER = 1014,
    IDB_TEXT_CENTER_PRESSED = 1015,
    IDB_TEXT_CENTER_CHECKED = 1016,
    IDB_TEXT_RIGHT = 1017,
    IDB_TEXT_RIGHT_PRESSED = 1018,
    IDB_TEXT_RIGHT_CHECKED = 1019,
};

enum EUikitIcon : unsigned int
{
    IDI_WINDOW_PICKER = 1028,
};

enum EUikitCursor : unsigned int
{
    IDC_WINDOW_PICKER = 1029,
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
    // The edit pane's controls.
    IDC_FONT_COMBO = 1003,
    IDC_SIZE_COMBO = 1004,
    IDC_TEXT_BOLD = 1005,
    IDC_TEXT_ITALIC = 1006,
    IDC_TEXT_UNDERLINE = 1007,
    IDC_ALIGN_LEFT = 1008,
    IDC_ALIGN_CENTER = 1009,
    IDC_ALIGN_RIGHT = 1010,
    IDC_STYLED_EDIT = 1011,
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
