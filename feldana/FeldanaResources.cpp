/*
 * Builds the program's dialog, menu, string and picture tables as constant data and hands them to
 * the resource registry as one module. kTable gathers the arrays by pointer, with an element count
 * beside each, so the arrays have to last as long as the registration does. Join registers kTable
 * and keeps the returned handle in sModule; GetModule only reads that handle and gives null until
 * Join has run. Command ids tie the menu to the strings: the id of an item in kMenuItems is also
 * the key of its prompt in kStrings, so a new command needs an entry in both.
 */
#include "feldana/Resource.h"

#include "ui/afx/App.h"
#include "ui/Resources.h"
#include "ui/WinUser.h"

// The program's resource table: the main dialog, its menu, the command prompts, the splash picture and the
// application icon. Sizes are dialog units of the template's 8-point sans-serif font; pictures are compiled
// in from res/ under ":/feldana/".

namespace
{
// The count comes from the array's type, so the argument has to be a real array. Given a pointer,
// the macro would still compile and yield the pointer's size divided by the element's.
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

// The four numbers after each text are left, top, width and height. The Export button at 336, 211
// with size 50 by 14 ends at 386, 225, inside the dialog's 412 by 231. The Settings control serves
// as a placeholder: the aspect panel takes over its rectangle and the control is hidden, so moving
// it here moves the panel.
const SDialogControl kMainControls[] = {
    {"STATIC", IDC_PREVIEW_AREA, "", 0, 0, 309, 230, SS_LEFT | WS_VISIBLE, 0},
    {"STATIC", IDC_SETTINGS_AREA, "Settings", 314, 0, 93, 191, SS_LEFT | WS_BORDER | WS_VISIBLE, 0},
    {"BUTTON", IDC_BUTTON_EXPORT, "Export...", 336, 211, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    // The export graph's event window: never shown.
    {"STATIC", IDC_VIDEO_AREA, "Video Area", 296, 59, 38, 19, SS_LEFT | SS_SUNKEN, 0},
};

// The caption given here is only the starting text; the running dialog shows the application's
// name with its version and then the open file's name. The font size and face count because
// DS_SETFONT is set. Changing them changes the dialog unit and with it the size of everything in
// the dialog.
const SDialogTemplate kDialogs[] = {
    {IDD_FELDANA_DIALOG, nullptr,
     DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
         WS_MINIMIZEBOX,
     WS_EX_APPWINDOW, 0, 0, 412, 231, MAKEINTRESOURCE(IDR_FELDANA_MENU), nullptr, "Ostrel Feldana", 8,
     "MS Sans Serif", kMainControls, COUNT(kMainControls)},
};

// Every item stays enabled; the texts after a tab are display text only (no accelerators).
const SMenuItem kMenuItems[] = {
    {MF_POPUP, 0, "File"},
    {MF_STRING, ID_FILE_OPEN, "&Open..."},
    {MF_STRING, ID_FILE_CLOSE, "Close"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, ID_FILE_EXPORT_AVI, "Export AVI..."},
    {MF_STRING, ID_FILE_EXPORT_WMV, "Export WMV..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, ID_APP_EXIT, "Exit"},
    {MF_POPUP, 0, "Edit"},
    {MF_STRING, ID_EDIT_UNDO, "Undo"},
    {MF_STRING, ID_EDIT_REDO, "Redo"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {MF_STRING, ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {MF_STRING, ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {MF_STRING, ID_EDIT_CLEAR, "Clear\tCtrl+K"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A"},
    {MF_POPUP, 0, "Size"},
    {MF_POPUP, 0, "DVD"},
    {MF_POPUP, 0, "NTSC"},
    {MF_STRING, ID_DVD_NTSC_FULL_720, "High Quality/Full D1 (720)"},
    {MF_STRING, ID_DVD_NTSC_FULL_704, "High Quality/Full D1 (704)"},
    {MF_STRING, ID_DVD_NTSC_HALF, "Medium Quality/Half D1"},
    {MF_STRING | MF_END, ID_DVD_NTSC_LOW, "Lower Quality"},
    {MF_POPUP | MF_END, 0, "PAL"},
    {MF_STRING, ID_DVD_PAL_FULL_720, "High Quality/Full D1 (720)"},
    {MF_STRING, ID_DVD_PAL_FULL_704, "High Quality/Full D1 (704)"},
    {MF_STRING, ID_DVD_PAL_HALF, "Medium Quality/Half D1"},
    {MF_STRING | MF_END, ID_DVD_PAL_LOW, "Lower Quality"},
    {MF_POPUP, 0, "SVCD"},
    {MF_STRING, ID_SVCD_NTSC, "NTSC"},
    {MF_STRING | MF_END, ID_SVCD_PAL, "PAL"},
    {MF_POPUP, 0, "VCD"},
    {MF_STRING, ID_VCD_NTSC, "NTSC"},
    {MF_STRING | MF_END, ID_VCD_PAL, "PAL"},
    {MF_POPUP | MF_END, 0, "DV"},
    {MF_STRING, ID_DV_NTSC, "NTSC"},
    {MF_STRING | MF_END, ID_DV_PAL, "PAL"},
    {MF_POPUP, 0, "Download"},
    {MF_STRING, ID_DOWNLOAD_DIRECTX, "Latest DirectX"},
    {MF_STRING, ID_DOWNLOAD_WINDOWS_MEDIA_FORMAT, "Windows Media Format runtime"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, ID_DOWNLOAD_DIVX_CODEC, "Download Divx Codec"},
    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_STRING, ID_APP_ABOUT, "&About Ostrel Feldana..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, ID_HELP_WEBSITE, "Go to Ostrel Website"},
};
// The item list is flat, and its order and flags make the tree: MF_POPUP opens a level and MF_END
// marks the last item of one. The PAL "Lower Quality" item ends the PAL level, and as "PAL" itself
// carries MF_END, the DVD level ends there too, which makes "SVCD" the next entry of Size. An item
// added after the last one of a level has to take over its MF_END.
const SMenuTemplate kMenus[] = {{IDR_FELDANA_MENU, nullptr, kMenuItems, COUNT(kMenuItems)}};

// One prompt per command, as they stand: the Size and DirectX prompts hold "/n" where the others hold a line
// break before the short name.
const SStringEntry kStrings[] = {
    // The application's name: its per-user folder and the title of its message boxes.
    {AFX_IDS_APP_TITLE, "Feldana"},
    {IDS_ABOUTBOX, "&About Ostrel Feldana..."},
    {ID_FILE_OPEN, "Open a video...\nOpen..."},
    {ID_FILE_CLOSE, "Close the video\nClose"},
    {ID_FILE_EXPORT_AVI, "Export video to an AVI file...\nExport AVI..."},
    {ID_FILE_EXPORT_WMV, "Export video to a WMV file...\nExport WMV..."},
    {ID_APP_EXIT, "Quit Ostrel Feldana\nExit"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_CLEAR, "Delete the selection\nClear"},
    {ID_EDIT_SELECT_ALL, "Select all\nSelect All"},
    {ID_DVD_NTSC_FULL_720,
     "Set video size and frame rate for high quality (720) NTSC DVD/nDVD Full D1 (720) NTSC"},
    {ID_DVD_NTSC_FULL_704,
     "Set video size and frame rate for high quality (704) NTSC DVD/nDVD Full D1 (704) NTSC"},
    {ID_DVD_NTSC_HALF, "Set video size and frame rate for medium quality NTSC DVD/nDVD Half D1 NTSC"},
    {ID_DVD_NTSC_LOW, "Set video size and frame rate for lower quality NTSC DVD/nDVD Low NTSC"},
    {ID_DVD_PAL_FULL_720,
     "Set video size and frame rate for high quality (720) PAL DVD/nDVD Full D1 (720) PAL"},
    {ID_DVD_PAL_FULL_704,
     "Set video size and frame rate for high quality (704) PAL DVD/nDVD Full D1 (704) PAL"},
    {ID_DVD_PAL_HALF, "Set video size and frame rate for medium quality PAL DVD/nDVD Half D1 PAL"},
    {ID_DVD_PAL_LOW, "Set video size and frame rate for lower quality PAL DVD/nDVD Low PAL"},
    {ID_SVCD_NTSC, "Set video size and frame rate for NTSC SVCD/nSVCD NTSC"},
    {ID_SVCD_PAL, "Set video size and frame rate for PAL SVCD/nSVCD PAL"},
    {ID_VCD_NTSC, "Set video size and frame rate for NTSC VCD/nVCD NTSC"},
    {ID_VCD_PAL, "Set video size and frame rate for PAL VCD/nVCD PAL"},
    {ID_DV_NTSC, "Set video size and frame rate for NTSC DV/nDV NTSC"},
    {ID_DV_PAL, "Set video size and frame rate for PAL DV/nDV PAL"},
    {ID_DOWNLOAD_DIRECTX, "Download the latest version of DirectX/nDownload DirectX"},
    {ID_DOWNLOAD_WINDOWS_MEDIA_FORMAT, "Download Windows Media Format runtime for WMV/WMA output"},
    {ID_DOWNLOAD_DIVX_CODEC, "Download Divx codec for Divx input/output support\nDownload Divx Codec"},
    {ID_APP_ABOUT, "About Ostrel Feldana...\nAbout Ostrel Feldana..."},
    {ID_HELP_WEBSITE, "Go to Ostrel website\nGo to Ostrel Website"},
};

// The path is plain text to the compiler, so a picture that is moved or renamed under res/ has to
// be changed here by hand.
const SPictureResource kBitmaps[] = {{IDB_FELDANA_SPLASH, nullptr, ":/feldana/splash.png"}};
const SPictureResource kIcons[] = {{IDI_FELDANA, nullptr, ":/feldana/icon.png"}};

// Filled by position: each pointer is followed by its own count. The counts share one type, so two
// of them swapped would still compile. The closing null and 0 leave the last kind of resource
// empty.
const SResourceTable kTable = {
    "feldana", kDialogs,        COUNT(kDialogs), kMenus,        COUNT(kMenus), kStrings, COUNT(kStrings),
    kBitmaps,  COUNT(kBitmaps), kIcons,          COUNT(kIcons), nullptr,       0};

// Null means not registered yet.
HINSTANCE sModule = nullptr;
} // namespace

// Calling it again does nothing once a handle is held, so the table enters the chain a single
// time. If registration returned null, the next call would try again.
void UFeldanaResources::Join()
{
    if (!sModule)
        sModule = RegisterResourceModule(&kTable, TRUE);
}

HINSTANCE UFeldanaResources::GetModule()
{
    return sModule;
}
