#include "uikit/DropFileList.h"

#include "ui/ShellApi.h"

CDropFileList::CDropFileList(HDROP drop)
{
    if (!drop)
        return;
    UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        // Each path read whole, whatever its length.
        UINT length = ::DragQueryFile(drop, i, nullptr, 0);
        CString path;
        ::DragQueryFile(drop, i, path.GetBufferSetLength(static_cast<int>(length)), length + 1);
        path.ReleaseBuffer();
        if (path.IsEmpty())
            continue;
        if (CPath::IsDir(path))
        {
            CDirectoryPath* folder = new CDirectoryPath(path.Right(1) == "/" ? path : path + "/");
            folder->Populate();
            mEntries.Add(folder);
        }
        else
            mEntries.Add(new CFilePath(path));
    }
}

CDropFileList::CDropFileList(const CDropFileList& other)
{
    CDirectoryPath::CopyEntries(other.mEntries, mEntries);
}

CDropFileList& CDropFileList::operator=(const CDropFileList& other)
{
    if (this != &other)
    {
        CPointerList copies;
        CDirectoryPath::CopyEntries(other.mEntries, copies);
        CDirectoryPath::DeleteEntries(mEntries);
        mEntries = copies;
    }
    return *this;
}

CDropFileList::~CDropFileList()
{
    CDirectoryPath::DeleteEntries(mEntries);
}

CPath* CDropFileList::GetPath(int index) const
{
    if (index < 0 || index >= mEntries.GetItemCount())
        return nullptr;
    return static_cast<CPath*>(mEntries.GetAt(index));
}
