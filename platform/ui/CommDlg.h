#pragma once

// The common file prompts: GetOpenFileName and GetSaveFileName with Windows' OPENFILENAME, filters in the
// form "Description\0*.ext;*.ext2\0...\0\0", the filter index in and out, and the multiple-selection
// result "folder\0name\0name\0\0". Paths are POSIX paths. A prompt the test hook ("ui/TestHook.h")
// answers shows no dialog. A name refused by the flags (OFN_FILEMUSTEXIST, OFN_PATHMUSTEXIST, or a "No"
// to the overwrite question) brings the prompt back, as the dialog stays open on Windows. The current
// folder is never changed (OFN_NOCHANGEDIR holds always).

#include "ui/Export.h"
#include "ui/WinUser.h"
#include "win32/Types.h"

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA
{
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEA OPENFILENAME;
typedef OPENFILENAMEA* LPOPENFILENAMEA;
typedef OPENFILENAMEA* LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

// CommDlgExtendedError values.
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_DIALOGFAILURE 0xFFFF
#define FNERR_FILENAMECODES 0x3000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

extern "C"
{

    // True when the user chose; false on cancel or error (CommDlgExtendedError tells which: 0 for cancel).
    // A buffer too small for the result gets the needed size in characters in its first two bytes.
    UI_API BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn);
    UI_API BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn);
    // The error of the calling thread's last file prompt.
    UI_API DWORD WINAPI CommDlgExtendedError();

} // extern "C"

#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
