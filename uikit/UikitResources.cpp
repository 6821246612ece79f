#include "uikit/Resource.h"

#include "ui/afx/App.h"
#include "ui/CommCtrl.h"
#include "ui/Resources.h"
#include "ui/RichEdit.h"
#include "ui/WinUser.h"

// uikit's resource table: what a resource script holds for a library. Sizes are dialog units of the
// templates' 8-point sans-serif font. Pictures are compiled in from res/ under ":/uikit/".

namespace
{
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

const DWORD kModal = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
const DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
const DWORD kDefault = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
const DWORD kText = SS_LEFT | WS_VISIBLE;

const SDialogControl kPrompterControls[] = {
    {"BUTTON", IDOK, "OK", 119, 47, 50, 14, kDefault, 0},
    {"BUTTON", IDCANCEL, "Cancel", 173, 47, 50, 14, kButton, 0},
    {"STATIC", IDC_PROMPT_TEXT, "", 7, 7, 216, 18, kText, 0},
    {"EDIT", IDC_RESPONSE_EDIT, "", 7, 27, 216, 14,
     ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
};

const SDialogControl kSelectorControls[] = {
    {"BUTTON", IDOK, "OK", 143, 7, 50, 14, kDefault, 0},
    {"BUTTON", IDCANCEL, "Cancel", 143, 24, 50, 14, kButton, 0},
    {"STATIC", IDC_PROMPT_TEXT, "", 7, 7, 130, 18, kText, 0},
    {"LISTBOX", IDC_SELECTION_LIST, "", 7, 28, 130, 105,
     LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
};

const SDialogControl kIpPrompterControls[] = {
    {"BUTTON", IDOK, "OK", 89, 41, 50, 14, kDefault, 0},
    {"BUTTON", IDCANCEL, "Cancel", 143, 41, 50, 14, kButton, 0},
    {"STATIC", IDC_PROMPT_TEXT, "", 7, 7, 186, 10, kText, 0},
    {WC_IPADDRESS, IDC_IP_ADDRESS, "", 7, 20, 100, 14, WS_TABSTOP | WS_VISIBLE, 0},
};

const SDialogControl kProgressControls[] = {
    {"BUTTON", IDCANCEL, "Cancel", 105, 71, 50, 14, kButton, 0},
    {"STATIC", IDC_PROGRESS_TEXT, "", 7, 7, 246, 10, SS_LEFTNOWORDWRAP | WS_VISIBLE, 0},
    {PROGRESS_CLASS, IDC_PROGRESS_BAR, "", 7, 19, 246, 10, WS_BORDER | WS_VISIBLE, 0},
    {"STATIC", IDC_DETAIL_TEXT, "", 7, 37, 246, 10, SS_LEFTNOWORDWRAP | WS_VISIBLE, 0},
    {PROGRESS_CLASS, IDC_DETAIL_BAR, "", 7, 49, 246, 10, WS_BORDER | WS_VISIBLE, 0},
};

const SDialogControl kAboutControls[] = {
    {"BUTTON", IDOK, "OK", 213, 7, 50, 14, kDefault, 0},
    {"STATIC", IDC_STATIC, "#1025", 7, 7, 30, 30, SS_BITMAP | WS_VISIBLE, 0},
    {"STATIC", IDC_ABOUT_PRODUCT, "", 46, 7, 160, 10, SS_LEFTNOWORDWRAP | WS_VISIBLE, 0},
    {"STATIC", IDC_ABOUT_VERSION, "", 46, 19, 160, 10, SS_LEFTNOWORDWRAP | WS_VISIBLE, 0},
    {"STATIC", IDC_ABOUT_TEXT, "Converts and previews video.", 46, 31, 160, 10, kText, 0},
    {"STATIC", IDC_STATIC, "Modules in the program's library folder:", 7, 46, 256, 10, kText, 0},
    {WC_LISTVIEW, IDC_ABOUT_LIST, "", 7, 58, 256, 114,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDC_ABOUT_MORE, "More...", 213, 179, 50, 14, kButton, 0},
};

const SDialogControl kRepeatPrompterControls[] = {
    {"BUTTON", IDYES, "Yes", 129, 49, 50, 14, kDefault, 0},
    {"BUTTON", IDNO, "No", 183, 49, 50, 14, kButton, 0},
    {"BUTTON", IDC_APPLY_TO_ALL, "Apply to All", 7, 51, 100, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
     0},
    {"STATIC", IDC_PROMPT_TEXT, "", 7, 7, 226, 36, kText, 0},
};

// The title line of an expand panel; its child panels start at the hidden marker's top. The toggle is sized
// to its 16 by 16 pixel bitmaps at the templates' font, as they are drawn unscaled.
const SDialogControl kExpandPanelControls[] = {
    {"BUTTON", IDC_EXPAND_BUTTON, "", 4, 3, 9, 10, BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 0},
    {"STATIC", IDC_EXPAND_TITLE, "", 18, 4, 178, 9, SS_LEFTNOWORDWRAP | SS_NOTIFY | WS_VISIBLE, 0},
    {"STATIC", IDC_EXPAND_MARKER, "", 4, 16, 8, 4, SS_LEFT | WS_VISIBLE, 0},
};

// The edit pane as a dialog: the font and size combos, the style buttons and the rich edit.
const DWORD kStyleButton = BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE;
const SDialogControl kEditPaneControls[] = {
    {"BUTTON", IDOK, "OK", 139, 100, 50, 14, kDefault, 0},
    {"BUTTON", IDCANCEL, "Cancel", 193, 100, 50, 14, kButton, 0},
    {"COMBOBOX", IDC_FONT_COMBO, "", 7, 7, 80, 100,
     CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"COMBOBOX", IDC_SIZE_COMBO, "", 90, 7, 30, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", IDC_TEXT_BOLD, "Bold", 125, 7, 12, 12, kStyleButton, 0},
    {"BUTTON", IDC_TEXT_ITALIC, "Italic", 138, 7, 12, 12, kStyleButton, 0},
    {"BUTTON", IDC_TEXT_UNDERLINE, "Underline", 151, 7, 12, 12, kStyleButton, 0},
    {"BUTTON", IDC_ALIGN_LEFT, "Align Left", 169, 7, 12, 12, kStyleButton, 0},
    {"BUTTON", IDC_ALIGN_CENTER, "Align Center", 182, 7, 12, 12, kStyleButton, 0},
    {"BUTTON", IDC_ALIGN_RIGHT, "Align Right", 195, 7, 12, 12, kStyleButton, 0},
    {RICHEDIT_CLASS, IDC_STYLED_EDIT, "", 7, 24, 236, 70,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
};

#define DIALOG(id, style, cx, cy, caption, controls)                                                         \
    {                                                                                                        \
        id, nullptr, style, 0, 0, 0, cx, cy, nullptr, nullptr, caption, 8, "MS Sans Serif", controls,        \
            COUNT(controls)                                                                                  \
    }

const SDialogTemplate kDialogs[] = {
    DIALOG(IDD_PROMPTER, kModal, 230, 68, "Enter Text", kPrompterControls),
    DIALOG(IDD_SELECTOR, kModal, 200, 140, "Select", kSelectorControls),
    DIALOG(IDD_IP_PROMPTER, kModal, 200, 62, "Enter Address", kIpPrompterControls),
    DIALOG(IDD_PROGRESS, kModal, 260, 92, "Progress", kProgressControls),
    DIALOG(IDD_ABOUT, kModal, 270, 200, "About", kAboutControls),
    DIALOG(IDD_REPEAT_PROMPTER, kModal, 240, 70, "Confirm", kRepeatPrompterControls),
    DIALOG(IDD_EXPAND_PANEL, DS_CONTROL | DS_SETFONT | WS_CHILD, 200, 24, "", kExpandPanelControls),
    DIALOG(IDD_EDIT_PANE, kModal, 250, 121, "Edit Text", kEditPaneControls),
    // The frozen desktop of the desktop picker: no caption, system-modal, in front; moved over the whole
    // screen when it starts.
    {IDD_DESKTOP, nullptr, WS_POPUP | DS_SYSMODAL | DS_SETFOREGROUND, 0, 0, 0, 100, 100, nullptr, nullptr, "", 8,
     "MS Sans Serif", nullptr, 0},
};

// A menu of the toolkit's commands; the download commands belong to the DirectShow application class.
const SMenuItem kMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING | MF_END, ID_APP_EXIT, "E&xit"},
    {MF_POPUP, 0, "&Edit"},
    {MF_STRING, ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {MF_STRING, ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {MF_STRING, ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {MF_STRING, ID_EDIT_CLEAR, "De&lete\tDel"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A"},
    {MF_POPUP | MF_END, 0, "&Download"},
    {MF_STRING, ID_DOWNLOAD_DX, "&DirectX"},
    {MF_STRING, ID_DOWNLOAD_WMF, "&Windows Media Format"},
    {MF_STRING, ID_DOWNLOAD_ASPI, "&ASPI"},
    {MF_STRING, ID_DOWNLOAD_OGG_VORBIS, "&OGG Vorbis"},
    {MF_STRING, ID_DOWNLOAD_AC3, "AC&3 Decoder"},
    {MF_STRING | MF_END, ID_DOWNLOAD_DIVX, "Div&X Codec"},
};
const SMenuTemplate kMenus[] = {{IDR_UIKIT_MENU, nullptr, kMenuItems, COUNT(kMenuItems)}};

// Status-line prompts: the prompt, then the tool tip after a line break.
const SStringEntry kStrings[] = {
    {ID_DOWNLOAD_DX, "Opens the DirectX download page\nDownload DirectX"},
    {ID_DOWNLOAD_WMF, "Opens the Windows Media Format runtime download page\nDownload Windows Media Format"},
    {ID_DOWNLOAD_ASPI, "Opens the ASPI driver download page\nDownload ASPI"},
    {ID_DOWNLOAD_OGG_VORBIS, "Opens the OGG Vorbis filters download page\nDownload OGG Vorbis"},
    {ID_DOWNLOAD_AC3, "Opens the AC3 decoder download page\nDownload AC3 Decoder"},
    {ID_DOWNLOAD_DIVX, "Opens the DivX codec download page\nDownload DivX Codec"},
};

const SPictureResource kBitmaps[] = {
    {IDB_SPLASH, nullptr, ":/uikit/splash.png"},
    {IDB_ABOUT, nullptr, ":/uikit/about.png"},
    {IDB_EXPAND_NORMAL, nullptr, ":/uikit/expand-normal.bmp"},
    {IDB_EXPAND_PRESSED, nullptr, ":/uikit/expand-pressed.bmp"},
    {IDB_EXPAND_FOCUSED, nullptr, ":/uikit/expand-focused.bmp"},
    {IDB_EXPAND_DISABLED, nullptr, ":/uikit/expand-disabled.bmp"},
    {IDB_EXPAND_CHECKED, nullptr, ":/uikit/expand-checked.bmp"},
    {IDB_TEXT_BOLD, nullptr, ":/uikit/text-bold-normal.bmp"},
    {IDB_TEXT_BOLD_PRESSED, nullptr, ":/uikit/text-bold-pressed.bmp"},
    {IDB_TEXT_BOLD_CHECKED, nullptr, ":/uikit/text-bold-checked.bmp"},
    {IDB_TEXT_ITALIC, nullptr, ":/uikit/text-italic-normal.bmp"},
    {IDB_TEXT_ITALIC_PRESSED, nullptr, ":/uikit/text-italic-pressed.bmp"},
    {IDB_TEXT_ITALIC_CHECKED, nullptr, ":/uikit/text-italic-checked.bmp"},
    {IDB_TEXT_UNDERLINE, nullptr, ":/uikit/text-underline-normal.bmp"},
    {IDB_TEXT_UNDERLINE_PRESSED, nullptr, ":/uikit/text-underline-pressed.bmp"},
    {IDB_TEXT_UNDERLINE_CHECKED, nullptr, ":/uikit/text-underline-checked.bmp"},
    {IDB_TEXT_LEFT, nullptr, ":/uikit/text-left-normal.bmp"},
    {IDB_TEXT_LEFT_PRESSED, nullptr, ":/uikit/text-left-pressed.bmp"},
    {IDB_TEXT_LEFT_CHECKED, nullptr, ":/uikit/text-left-checked.bmp"},
    {IDB_TEXT_CENTER, nullptr, ":/uikit/text-center-normal.bmp"},
    {IDB_TEXT_CENTER_PRESSED, nullptr, ":/uikit/text-center-pressed.bmp"},
    {IDB_TEXT_CENTER_CHECKED, nullptr, ":/uikit/text-center-checked.bmp"},
    {IDB_TEXT_RIGHT, nullptr, ":/uikit/text-right-normal.bmp"},
    {IDB_TEXT_RIGHT_PRESSED, nullptr, ":/uikit/text-right-pressed.bmp"},
    {IDB_TEXT_RIGHT_CHECKED, nullptr, ":/uikit/text-right-checked.bmp"},
};

// The window picker's icon and the cursor of its drag.
const SPictureResource kIcons[] = {{IDI_WINDOW_PICKER, nullptr, ":/uikit/picker-icon.png"}};
const SCursorResource kCursors[] = {{IDC_WINDOW_PICKER, nullptr, ":/uikit/picker-cursor.png", 15, 15}};

const SResourceTable kTable = {
    "uikit",  kDialogs,        COUNT(kDialogs), kMenus, COUNT(kMenus), kStrings, COUNT(kStrings),
    kBitmaps, COUNT(kBitmaps), kIcons,          COUNT(kIcons), kCursors, COUNT(kCursors)};

HINSTANCE sModule = nullptr;
} // namespace

void UUikitResources::Join()
{
    if (!sModule)
        sModule = RegisterResourceModule(&kTable, FALSE);
}

void UUikitResources::Leave()
{
    if (sModule)
        UnregisterResourceModule(sModule);
    sModule = nullptr;
}

HINSTANCE UUikitResources::GetModule()
{
    return sModule;
}
