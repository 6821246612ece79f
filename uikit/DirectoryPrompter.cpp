#include "uikit/DirectoryPrompter.h"

#include "ui/afx/App.h"
#include "ui/afx/Wnd.h"
#include "ui/ShellApi.h"

#include <vector>

namespace
{
// Selects the default folder once the browser is up.
int CALLBACK BrowseCallback(HWND hwnd, UINT message, LPARAM, LPARAM data)
{
    const char* folder = reinterpret_cast<const char*>(data);
    if (message == BFFM_INITIALIZED && folder && *folder)
        ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(folder));
    return 0;
}
} // namespace

bool CDirectoryPrompter::Prompt()
{
    CString title = mTitle.IsEmpty() ? CString("Browse...") : mTitle;
    char displayName[MAX_PATH] = {};
    BROWSEINFO info = {};
    CWnd* main = AfxGetMainWnd();
    info.hwndOwner = main ? main->m_hWnd : nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_VALIDATE | BIF_NEWDIALOGSTYLE;
    if (!mCreate)
        info.ulFlags |= BIF_NONEWFOLDERBUTTON;
    info.lpfn = &BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(mDefault.IsEmpty() ? nullptr : static_cast<LPCSTR>(mDefault));
    PIDLIST_ABSOLUTE item = ::SHBrowseForFolder(&info);
    if (!item)
        return false;
    // A buffer for any path, not only MAX_PATH characters.
    std::vector<char> path(65536, '\0');
    BOOL ok = ::SHGetPathFromIDListEx(item, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    ::ILFree(item);
    if (!ok)
        return false;
    mPath = path.data();
    return true;
}

bool CDirectoryPrompter::PromptSaveAs()
{
    EnableCreate(true);
    return Prompt();
}

bool CDirectoryPrompter::PromptOpen()
{
    EnableCreate(false);
    return Prompt();
}
