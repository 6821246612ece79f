#include <QApplication>
#include <QFileDialog>

#include "ui/ShellApi.h"
#include "ui/TestHook.h"
#include "ui/user/WindowObject.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{

// An item identifier here is one item holding the path and its terminator, then the zero-sized end.
std::string PathOf(PCIDLIST_ABSOLUTE item)
{
    if (!item || item->mkid.cb < 3)
        return std::string();
    const char* text = reinterpret_cast<const char*>(item->mkid.abID);
    size_t length = item->mkid.cb - sizeof(USHORT);
    if (text[length - 1] != 0)
        return std::string();
    return std::string(text, length - 1);
}

PIDLIST_ABSOLUTE MakeItem(const std::string& path)
{
    size_t cb = sizeof(USHORT) + path.size() + 1;
    if (cb > 0xFFFF)
        return nullptr;
    // Plain malloc, so the task allocator's free releases it as well.
    auto* bytes = static_cast<uint8_t*>(std::malloc(cb + sizeof(USHORT)));
    if (!bytes)
        return nullptr;
    USHORT size = (USHORT)cb, end = 0;
    std::memcpy(bytes, &size, sizeof(size));
    std::memcpy(bytes + sizeof(USHORT), path.c_str(), path.size() + 1);
    std::memcpy(bytes + cb, &end, sizeof(end));
    return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The running browse, for the messages its callback sends to the browser window.
struct SBrowse
{
    std::string selection;
    SBrowse* outer = nullptr;
};
thread_local SBrowse* sBrowse = nullptr;

LRESULT CALLBACK BrowserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == BFFM_SETSELECTIONA && sBrowse)
    {
        std::string path = wParam ? std::string(lParam ? reinterpret_cast<LPCSTR>(lParam) : "")
                                  : PathOf(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
        if (!path.empty())
            sBrowse->selection = path;
        return 0;
    }
    if (message == BFFM_SETSTATUSTEXTA || message == BFFM_ENABLEOK)
        return 0;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND CreateBrowserWindow()
{
    static const char* kClass = "#OstrelFolderBrowser";
    static bool registered = false;
    if (!registered)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = BrowserProc;
        wc.lpszClassName = kClass;
        registered = RegisterClass(&wc) != 0;
    }
    return CreateWindowEx(0, kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

bool RunDialog(const BROWSEINFOA* info, const std::string& selection, std::string& chosen)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QWidget* parent = info->hwndOwner ? ui::WidgetOf(info->hwndOwner) : nullptr;
    QFileDialog dialog(
        parent ? parent->window() : nullptr,
        QString::fromUtf8(info->lpszTitle && *info->lpszTitle ? info->lpszTitle : "Browse For Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // No new-folder button: a read-only dialog offers none.
    if ((info->ulFlags & BIF_NONEWFOLDERBUTTON) || !(info->ulFlags & BIF_NEWDIALOGSTYLE))
        dialog.setOption(QFileDialog::ReadOnly, true);
    if (!selection.empty())
        dialog.setDirectory(QString::fromUtf8(selection.c_str()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosen = dialog.selectedFiles().first().toStdString();
    return true;
}

} // namespace

extern "C"
{

    PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderA(LPBROWSEINFOA info)
    {
        if (!info)
            return nullptr;
        SBrowse browse;
        browse.outer = sBrowse;
        sBrowse = &browse;
        std::string root = PathOf(info->pidlRoot);
        if (!root.empty())
            browse.selection = root;
        HWND window = CreateBrowserWindow();
        if (info->lpfn)
            info->lpfn(window, BFFM_INITIALIZED, 0, info->lParam);

        PIDLIST_ABSOLUTE result = nullptr;
        for (int round = 0; round < 8; ++round)
        {
            SPromptRequest request;
            request.kind = EPromptKind::Folder;
            request.owner = info->hwndOwner;
            request.caption = "Browse For Folder";
            request.text = info->lpszTitle ? info->lpszTitle : "";
            request.style = info->ulFlags;
            request.initialPath = browse.selection;
            SPromptAnswer answer;
            std::string chosen;
            if (AskPromptResponder(request, answer))
            {
                if (answer.result != IDOK)
                    break;
                // OK without a path takes the folder selected when the browser opened.
                chosen = answer.paths.empty() ? browse.selection : answer.paths[0];
            }
            else if (!RunDialog(info, browse.selection, chosen))
                break;
            while (chosen.size() > 1 && chosen.back() == '/')
                chosen.pop_back();
            if (!IsFolder(chosen))
            {
                // A typed name that is no folder: the callback may keep the browser open.
                if ((info->ulFlags & BIF_VALIDATE) && info->lpfn &&
                    info->lpfn(window, BFFM_VALIDATEFAILEDA, (LPARAM)chosen.c_str(), info->lParam) != 0)
                    continue;
                break;
            }
            result = MakeItem(chosen);
            if (result && info->pszDisplayName)
            {
                std::string name = chosen == "/" ? chosen : std::filesystem::path(chosen).filename().string();
                size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
                std::memcpy(info->pszDisplayName, name.data(), n);
                info->pszDisplayName[n] = 0;
            }
            break;
        }
        if (window)
            DestroyWindow(window);
        sBrowse = browse.outer;
        return result;
    }

    BOOL WINAPI SHGetPathFromIDListEx(PCIDLIST_ABSOLUTE item, LPSTR path, DWORD size, int)
    {
        if (!path || size == 0)
            return FALSE;
        path[0] = 0;
        std::string text = PathOf(item);
        if (text.empty() || text.size() + 1 > size)
            return FALSE;
        std::memcpy(path, text.c_str(), text.size() + 1);
        return TRUE;
    }

    BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE item, LPSTR path)
    {
        // The caller's buffer holds MAX_PATH characters: a longer path is refused, never written past it.
        return SHGetPathFromIDListEx(item, path, MAX_PATH, GPFIDL_DEFAULT);
    }

    void WINAPI ILFree(PIDLIST_ABSOLUTE item)
    {
        std::free(item);
    }

} // extern "C"
