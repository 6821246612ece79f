#pragma once

// The files dropped on a window (a WM_DROPFILES handle) as paths: a folder becomes a listed
// CDirectoryPath, a file a CFilePath. The drop handle stays the caller's to finish.

#include "uikit/Export.h"
#include "uikit/Path.h"

#include "corekit/PointerList.h"
#include "win32/Types.h"

class UIKIT_API CDropFileList
{
public:
    explicit CDropFileList(HDROP drop);
    CDropFileList(const CDropFileList& other);
    CDropFileList& operator=(const CDropFileList& other);
    virtual ~CDropFileList();

    int GetPathCount() const { return mEntries.GetItemCount(); }
    // Borrowed; null out of range.
    CPath* GetPath(int index) const;

private:
    CPointerList mEntries;
};
