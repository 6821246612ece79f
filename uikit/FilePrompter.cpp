#include "uikit/FilePrompter.h"

#include "uikit/Registry.h"

#include "ui/afx/App.h"
#include "ui/afx/Wnd.h"
#include "ui/CommDlg.h"
#include "winkit/FileUtils.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The open prompt's name buffer; the save prompt's path has room for any path of the system.
const size_t kOpenBufferSize = 66560;
const size_t kSaveBufferSize = 4096;

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}
} // namespace

CFilePrompter::CFilePrompter(CRegistry* filterIndexValue) : mRegistry(filterIndexValue) {}

CFilePrompter::CFilePrompter(const CFilePrompter& other)
    : mRegistry(other.mRegistry), mDefault(other.mDefault)
{
    Copy(other.mFilters, mFilters);
    Copy(other.mChosen, mChosen);
}

CFilePrompter& CFilePrompter::operator=(const CFilePrompter& other)
{
    if (this != &other)
    {
        Free(mFilters);
        Free(mChosen);
        Copy(other.mFilters, mFilters);
        Copy(other.mChosen, mChosen);
        mRegistry = other.mRegistry;
        mDefault = other.mDefault;
    }
    return *this;
}

CFilePrompter::~CFilePrompter()
{
    Free(mFilters);
    Free(mChosen);
}

void CFilePrompter::Copy(const CPointerList& from, CPointerList& to)
{
    for (int i = 0; i < from.GetItemCount(); ++i)
        to.Add(new SPair(*static_cast<SPair*>(from.GetAt(i))));
}

void CFilePrompter::Free(CPointerList& pairs)
{
    for (int i = 0; i < pairs.GetItemCount(); ++i)
        delete static_cast<SPair*>(pairs.GetAt(i));
    pairs.RemoveAll();
}

void CFilePrompter::SetDefault(const char* fileName)
{
    mDefault = fileName ? fileName : "";
}

void CFilePrompter::AddFilter(const char* pattern, const char* description)
{
    SPair* filter = new SPair;
    filter->first = pattern ? pattern : "";
    if (filter->first.IsEmpty() || filter->first[0] != '*')
        filter->first = "*." + filter->first;
    filter->second = description ? description : "";
    mFilters.Add(filter);
}

std::string CFilePrompter::BuildFilter(bool withAllFiles) const
{
    std::string text;
    for (int i = 0; i < mFilters.GetItemCount(); ++i)
    {
        const SPair* filter = static_cast<const SPair*>(mFilters.GetAt(i));
        text.append(filter->second.GetString()).push_back('\0');
        text.append(filter->first.GetString()).push_back('\0');
    }
    if (withAllFiles)
    {
        text.append("All Files").push_back('\0');
        text.append("*.*").push_back('\0');
    }
    text.push_back('\0');
    return text;
}

CString CFilePrompter::FirstExtension() const
{
    if (mFilters.GetItemCount() == 0)
        return CString();
    // "*.mov;*.qt" gives "mov".
    CString pattern = static_cast<const SPair*>(mFilters.GetAt(0))->first;
    int semicolon = pattern.Find(';');
    if (semicolon >= 0)
        pattern = pattern.Left(semicolon);
    int dot = pattern.Find('.');
    CString extension = dot >= 0 ? pattern.Mid(dot + 1) : CString();
    return extension.FindOneOf("*?") >= 0 ? CString() : extension;
}

DWORD CFilePrompter::ReadFilterIndex() const
{
    return mRegistry ? mRegistry->GetValue(1) : 1;
}

void CFilePrompter::Choose(const CString& path)
{
    SPair* chosen = new SPair;
    chosen->first = path;
    chosen->second = UFileUtils::GetFileExtension(path);
    mChosen.Add(chosen);
}

bool CFilePrompter::PromptOpen(bool multiple)
{
    std::string filter = BuildFilter(true);
    std::vector<char> buffer(kOpenBufferSize, '\0');
    std::strncpy(buffer.data(), mDefault, buffer.size() - 1);
    CString extension = FirstExtension();

    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = MainWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = ReadFilterIndex();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = "Open File";
    ofn.lpstrDefExt = extension.IsEmpty() ? nullptr : static_cast<LPCSTR>(extension);
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST;
    if (multiple)
        ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    if (!::GetOpenFileName(&ofn))
        return false;

    // One path, or with several chosen: the folder, then each name, each NUL-terminated.
    const char* first = buffer.data();
    const char* next = first + std::strlen(first) + 1;
    if (!multiple || *next == '\0')
        Choose(first);
    else
    {
        CString folder(first);
        if (folder.Right(1) != "/")
            folder += "/";
        for (; *next; next += std::strlen(next) + 1)
            Choose(folder + next);
    }
    if (mRegistry)
        mRegistry->SetValue(ofn.nFilterIndex);
    return true;
}

bool CFilePrompter::PromptSaveAs()
{
    std::string filter = BuildFilter(false);
    std::vector<char> buffer(kSaveBufferSize + mDefault.GetLength(), '\0');
    std::strncpy(buffer.data(), mDefault, buffer.size() - 1);
    CString extension = FirstExtension();

    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = MainWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = ReadFilterIndex();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = "Save File";
    ofn.lpstrDefExt = extension.IsEmpty() ? nullptr : static_cast<LPCSTR>(extension);
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    if (!::GetSaveFileName(&ofn))
        return false;
    Choose(buffer.data());
    if (mRegistry)
        mRegistry->SetValue(ofn.nFilterIndex);
    return true;
}

CString CFilePrompter::GetFile(int index, CString& extension) const
{
    if (index < 0 || index >= mChosen.GetItemCount())
    {
        extension.Empty();
        return CString();
    }
    const SPair* chosen = static_cast<const SPair*>(mChosen.GetAt(index));
    extension = chosen->second;
    return chosen->first;
}
