#pragma once

// The shell's folder browser (SHBrowseForFolder with its callback messages, item identifiers of
// file-system folders) and files dropped on a window (DragAcceptFiles, WM_DROPFILES with an HDROP,
// DragQueryFile, DragFinish). Paths are POSIX paths. A browse the test hook ("ui/TestHook.h") answers
// shows no dialog. ShellExecute belongs to the win32 library.

#include "ui/Export.h"
#include "ui/WinUser.h"
#include "win32/Types.h"

#pragma pack(push, 1)
struct SHITEMID
{
    USHORT cb; // size of the whole item, this count included
    BYTE abID[1];
};
struct ITEMIDLIST
{
    SHITEMID mkid;
};
#pragma pack(pop)
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;

typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOA
{
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPSTR pszDisplayName; // MAX_PATH characters: the chosen folder's name
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
typedef BROWSEINFOA BROWSEINFO;
typedef BROWSEINFOA* LPBROWSEINFOA;
typedef BROWSEINFOA* LPBROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_RETURNFSANCESTORS 0x00000008
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_NONEWFOLDERBUTTON 0x00000200

// Messages to the callback.
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILEDA 3
#define BFFM_VALIDATEFAILED BFFM_VALIDATEFAILEDA
// Messages the callback sends to the browser window.
#define BFFM_SETSTATUSTEXTA (WM_USER + 100)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTIONA (WM_USER + 102)
#define BFFM_SETSTATUSTEXT BFFM_SETSTATUSTEXTA
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

#define GPFIDL_DEFAULT 0

extern "C"
{

    // The chosen folder as an item identifier (free it with ILFree or CoTaskMemFree), or null on cancel.
    // The callback gets BFFM_INITIALIZED once the browser is up; BFFM_SETSELECTION with wParam TRUE takes a
    // path (FALSE: an item identifier) and selects it.
    UI_API PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderA(LPBROWSEINFOA info);
    // The path of an item identifier into a buffer of MAX_PATH characters; false when it does not fit.
    UI_API BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE item, LPSTR path);
    // The same with the buffer's size in characters.
    UI_API BOOL WINAPI SHGetPathFromIDListEx(PCIDLIST_ABSOLUTE item, LPSTR path, DWORD size, int options);
    UI_API void WINAPI ILFree(PIDLIST_ABSOLUTE item);

    // Files dropped on a window that accepts them arrive as a posted WM_DROPFILES with the HDROP in wParam.
    // The receiver reads it with DragQueryFile and frees it with DragFinish; drops still unfinished when the
    // window is destroyed are freed with it.
    UI_API void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept);
    // With index 0xFFFFFFFF the number of files; with a null buffer the length of the path (terminator not
    // counted); else the path copied, cut to size - 1 characters and terminated, and the characters copied.
    UI_API UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
    // The drop point in the window's client coordinates; true when it lies in the client area.
    UI_API BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point);
    UI_API void WINAPI DragFinish(HDROP drop);

} // extern "C"

#define SHBrowseForFolder SHBrowseForFolderA
#define SHGetPathFromIDList SHGetPathFromIDListA
#define DragQueryFile DragQueryFileA
