#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "ui/CommDlg.h"
#include "ui/TestHook.h"
#include "ui/user/WindowObject.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

thread_local DWORD sLastError = 0;

struct SFilter
{
    std::string description;
    std::string pattern;
};

std::vector<SFilter> ParseFilters(LPCSTR filter)
{
    std::vector<SFilter> filters;
    if (!filter)
        return filters;
    const char* p = filter;
    while (*p)
    {
        SFilter f;
        f.description = p;
        p += f.description.size() + 1;
        f.pattern = p;
        p += f.pattern.size() + (*p ? 1 : 0);
        filters.push_back(f);
        if (f.pattern.empty())
            break;
    }
    return filters;
}

std::string Folder(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string CurrentFolder()
{
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// The extension of the filter's first pattern ("*.avi;*.divx" gives "avi"), or empty for "*.*" and
// patterns without one.
std::string FilterExtension(const std::vector<SFilter>& filters, DWORD index)
{
    if (index < 1 || index > filters.size())
        return std::string();
    std::string first = filters[index - 1].pattern.substr(0, filters[index - 1].pattern.find(';'));
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0)
        return std::string();
    std::string ext = first.substr(2);
    if (ext.find_first_of("*?") != std::string::npos)
        return std::string();
    return ext;
}

struct SChoice
{
    std::vector<std::string> paths;
    DWORD filterIndex = 1;
};

// Runs the real dialog; false when cancelled or when there is no application to show it.
bool RunDialog(const LPOPENFILENAMEA ofn, bool save, const std::vector<SFilter>& filters,
               const std::string& folder, const std::string& name, const std::string& title, SChoice& choice)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QWidget* parent = ofn->hwndOwner ? ui::WidgetOf(ofn->hwndOwner) : nullptr;
    QFileDialog dialog(parent ? parent->window() : nullptr, QString::fromUtf8(title.c_str()));
    QStringList names;
    for (const SFilter& f : filters)
    {
        // Qt reads the patterns from the last parentheses, separated by spaces.
        QString patterns = QString::fromUtf8(f.pattern.c_str()).replace(QLatin1Char(';'), QLatin1Char(' '));
        names << QString::fromUtf8(f.description.c_str()) + QStringLiteral(" (") + patterns +
                     QLatin1Char(')');
    }
    if (!names.isEmpty())
    {
        dialog.setNameFilters(names);
        if (choice.filterIndex >= 1 && choice.filterIndex <= (DWORD)names.size())
            dialog.selectNameFilter(names[(int)choice.filterIndex - 1]);
    }
    dialog.setDirectory(QString::fromUtf8(folder.c_str()));
    if (!name.empty())
        dialog.selectFile(QString::fromUtf8(name.c_str()));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (save)
    {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    else if (ofn->Flags & OFN_ALLOWMULTISELECT)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode((ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                            : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.paths.clear();
    for (const QString& path : dialog.selectedFiles())
        choice.paths.push_back(path.toStdString());
    int index = names.indexOf(dialog.selectedNameFilter());
    if (index >= 0)
        choice.filterIndex = (DWORD)index + 1;
    return !choice.paths.empty();
}

// Writes the choice into the caller's buffers in Windows' form; false when they are too small.
bool StoreChoice(LPOPENFILENAMEA ofn, const SChoice& choice)
{
    std::string result;
    WORD offset = 0, extension = 0;
    if (choice.paths.size() == 1)
    {
        result = choice.paths[0];
        std::string name = NameOf(result);
        offset = (WORD)std::min<size_t>(result.size() - name.size(), 0xFFFF);
        size_t dot = name.rfind('.');
        extension = dot == std::string::npos ? (WORD)std::min<size_t>(result.size(), 0xFFFF)
                                             : (WORD)std::min<size_t>(offset + dot + 1, 0xFFFF);
        result.push_back('\0');
    }
    else
    {
        // The folder the names share, then each name relative to it.
        std::string folder = Folder(choice.paths[0]);
        for (const std::string& path : choice.paths)
            while (!folder.empty() && folder != "/" && path.compare(0, folder.size() + 1, folder + "/") != 0)
                folder = Folder(folder);
        result = folder;
        result.push_back('\0');
        offset = (WORD)std::min<size_t>(result.size(), 0xFFFF);
        for (const std::string& path : choice.paths)
        {
            size_t skip = folder == "/" ? 1 : folder.size() + 1;
            result += path.substr(skip);
            result.push_back('\0');
        }
    }
    result.push_back('\0');
    if (result.size() > ofn->nMaxFile)
    {
        if (ofn->nMaxFile >= 2)
        {
            WORD needed = (WORD)std::min<size_t>(result.size(), 0xFFFF);
            std::memcpy(ofn->lpstrFile, &needed, sizeof(needed));
        }
        sLastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(ofn->lpstrFile, result.data(), result.size());
    ofn->nFileOffset = offset;
    ofn->nFileExtension = extension;
    ofn->nFilterIndex = choice.filterIndex;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0 && choice.paths.size() == 1)
    {
        std::string title = NameOf(choice.paths[0]);
        size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    if (ofn->lpstrDefExt && choice.paths.size() == 1)
    {
        std::string name = NameOf(choice.paths[0]);
        size_t dot = name.rfind('.');
        std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        if (strcasecmp(ext.c_str(), ofn->lpstrDefExt) != 0)
            ofn->Flags |= OFN_EXTENSIONDIFFERENT;
        else
            ofn->Flags &= ~(DWORD)OFN_EXTENSIONDIFFERENT;
    }
    return true;
}

BOOL Prompt(LPOPENFILENAMEA ofn, bool save)
{
    sLastError = 0;
    if (!ofn || ofn->lStructSize < sizeof(OPENFILENAMEA))
    {
        sLastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0)
    {
        sLastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    std::vector<SFilter> filters = ParseFilters(ofn->lpstrFilter);
    // The buffer's text is the initial name; a name with a folder also gives the initial folder.
    std::string initial(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    std::string folder = Folder(initial);
    std::string name = NameOf(initial);
    if (folder.empty() && ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
        folder = ofn->lpstrInitialDir;
    if (folder.empty())
        folder = CurrentFolder();
    std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");

    SChoice choice;
    choice.filterIndex =
        ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= filters.size() ? ofn->nFilterIndex : 1;
    // A refused name brings the prompt back; a responder that keeps giving refused names ends it.
    for (int round = 0; round < 8; ++round)
    {
        SPromptRequest request;
        request.kind = save ? EPromptKind::SaveFile : EPromptKind::OpenFile;
        request.owner = ofn->hwndOwner;
        request.caption = title;
        request.style = ofn->Flags;
        request.initialPath = name.empty() ? folder : (folder == "/" ? "/" : folder + "/") + name;
        for (const SFilter& f : filters)
            request.filter += (request.filter.empty() ? "" : "|") + f.description + "|" + f.pattern;
        request.filterIndex = (int)choice.filterIndex;
        request.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
        SPromptAnswer answer;
        if (AskPromptResponder(request, answer))
        {
            if (answer.result != IDOK || answer.paths.empty())
                return FALSE;
            choice.paths.clear();
            for (const std::string& path : answer.paths)
                choice.paths.push_back(!path.empty() && path[0] == '/' ? path : folder + "/" + path);
            if (answer.filterIndex >= 1 && (size_t)answer.filterIndex <= filters.size())
                choice.filterIndex = (DWORD)answer.filterIndex;
        }
        else if (!RunDialog(ofn, save, filters, folder, name, title, choice))
            return FALSE;
        if (!(ofn->Flags & OFN_ALLOWMULTISELECT) && choice.paths.size() > 1)
            choice.paths.resize(1);

        // A name typed without an extension gets the selected filter's, or the default one.
        if (ofn->lpstrDefExt)
            for (std::string& path : choice.paths)
                if (NameOf(path).find('.') == std::string::npos)
                {
                    std::string ext = FilterExtension(filters, choice.filterIndex);
                    if (ext.empty())
                        ext = ofn->lpstrDefExt;
                    if (!ext.empty())
                        path += "." + ext;
                }

        bool refused = false;
        for (const std::string& path : choice.paths)
        {
            if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) &&
                !IsFolder(Folder(path).empty() ? "/" : Folder(path)))
                refused = true;
            else if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !IsFile(path))
                refused = true;
        }
        if (!refused && save && (ofn->Flags & OFN_OVERWRITEPROMPT) && IsFile(choice.paths[0]))
        {
            std::string question = NameOf(choice.paths[0]) + " already exists.\nDo you want to replace it?";
            refused = MessageBox(ofn->hwndOwner, question.c_str(), title.c_str(),
                                 MB_YESNO | MB_ICONEXCLAMATION) != IDYES;
        }
        if (refused)
        {
            // Back to the prompt, as the dialog stays open on Windows.
            name = NameOf(choice.paths[0]);
            folder = Folder(choice.paths[0]).empty() ? folder : Folder(choice.paths[0]);
            continue;
        }
        return StoreChoice(ofn, choice) ? TRUE : FALSE;
    }
    return FALSE;
}

} // namespace

extern "C"
{

    BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn)
    {
        return Prompt(ofn, false);
    }

    BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn)
    {
        return Prompt(ofn, true);
    }

    DWORD WINAPI CommDlgExtendedError()
    {
        return sLastError;
    }

} // extern "C"
