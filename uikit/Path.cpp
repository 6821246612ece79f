#include "uikit/Path.h"

#include "win32/File.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace
{
// The folders being listed on this thread, by their real path: a link back to one of them is listed as
// an empty folder instead of endlessly.
thread_local std::set<std::string> tListing;

std::string RealPath(const CString& folder)
{
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(folder.GetString(), error);
    return error ? std::string(folder.GetString()) : real.string();
}
} // namespace

bool CPath::IsDir()
{
    return false;
}

bool CPath::IsDir(const char* path)
{
    DWORD attributes = ::GetFileAttributes(path ? path : "");
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

CDirectoryPath::CDirectoryPath(const CDirectoryPath& other) : CPath(other)
{
    CopyEntries(other.mEntries, mEntries);
}

CDirectoryPath& CDirectoryPath::operator=(const CDirectoryPath& other)
{
    if (this != &other)
    {
        CPath::operator=(other);
        CPointerList copies;
        CopyEntries(other.mEntries, copies);
        DeleteEntries(mEntries);
        mEntries = copies;
    }
    return *this;
}

CDirectoryPath::~CDirectoryPath()
{
    DeleteEntries(mEntries);
}

void CDirectoryPath::Populate()
{
    PopulatePattern("*.*");
}

void CDirectoryPath::Populate(const char* extension)
{
    CString pattern("*.");
    pattern += extension ? extension : "";
    PopulatePattern(pattern);
}

void CDirectoryPath::PopulatePattern(const char* pattern)
{
    List(mPath, pattern, mEntries);
}

CPath* CDirectoryPath::GetPath(int index) const
{
    if (index < 0 || index >= mEntries.GetItemCount())
        return nullptr;
    return static_cast<CPath*>(mEntries.GetAt(index));
}

void CDirectoryPath::List(const CString& folder, const char* pattern, CPointerList& entries)
{
    std::string real = RealPath(folder);
    if (!tListing.insert(real).second)
        return;
    WIN32_FIND_DATAA data = {};
    HANDLE find = ::FindFirstFile(folder + pattern, &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const char* name = data.cFileName;
            if (!std::strcmp(name, ".") || !std::strcmp(name, ".."))
                continue;
            CString full = folder + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            {
                CDirectoryPath* sub = new CDirectoryPath(full + "/");
                sub->Populate();
                entries.Add(sub);
            }
            else
                entries.Add(new CFilePath(full));
        } while (::FindNextFile(find, &data));
        ::FindClose(find);
    }
    tListing.erase(real);
}

void CDirectoryPath::DeleteEntries(CPointerList& entries)
{
    for (int i = 0; i < entries.GetItemCount(); ++i)
        delete static_cast<CPath*>(entries.GetAt(i));
    entries.RemoveAll();
}

void CDirectoryPath::CopyEntries(const CPointerList& from, CPointerList& to)
{
    for (int i = 0; i < from.GetItemCount(); ++i)
    {
        CPath* entry = static_cast<CPath*>(from.GetAt(i));
        if (entry->IsDir())
            to.Add(new CDirectoryPath(*static_cast<CDirectoryPath*>(entry)));
        else
            to.Add(new CFilePath(*static_cast<CFilePath*>(entry)));
    }
}
