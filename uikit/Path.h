#pragma once

// Paths of the file system: CPath, a file (CFilePath) or a folder (CDirectoryPath, its path ending in
// '/'). A folder can list its entries, recursively, into a tree of paths it owns.

#include "uikit/Export.h"

#include "corekit/PointerList.h"
#include "ui/afx/String.h"

class UIKIT_API CPath
{
public:
    CPath() = default;
    CPath(const CPath& other) = default;
    CPath& operator=(const CPath& other) = default;
    virtual bool IsDir();
    virtual ~CPath() = default;

    void SetFilePath(const char* path) { mPath = path; }
    CString& GetFilePath() { return mPath; }

    // True when the path's attributes carry the directory flag; false for a path that does not exist.
    static bool IsDir(const char* path);

protected:
    CString mPath;
};

class UIKIT_API CFilePath : public CPath
{
public:
    CFilePath() = default;
    explicit CFilePath(const char* path) { SetFilePath(path); }
    bool IsDir() override { return false; }
};

class UIKIT_API CDirectoryPath : public CPath
{
public:
    CDirectoryPath() = default;
    explicit CDirectoryPath(const char* path) { SetFilePath(path); }
    // A copy holds copies of the entries.
    CDirectoryPath(const CDirectoryPath& other);
    CDirectoryPath& operator=(const CDirectoryPath& other);
    ~CDirectoryPath() override;
    bool IsDir() override { return true; }

    // Appends every entry of the folder (path + "*.*"); sub-folders are listed with all their entries.
    void Populate();
    // Appends the entries matching path + "*." + extension; a matching sub-folder is listed with all
    // its entries.
    void Populate(const char* extension);

    int GetPathCount() const { return mEntries.GetItemCount(); }
    // Borrowed; null out of range.
    CPath* GetPath(int index) const;

    // Lists a folder: its entries matching the pattern, appended to entries (owned by the caller).
    static void List(const CString& folder, const char* pattern, CPointerList& entries);
    static void DeleteEntries(CPointerList& entries);
    static void CopyEntries(const CPointerList& from, CPointerList& to);

private:
    void PopulatePattern(const char* pattern);

    CPointerList mEntries;
};
