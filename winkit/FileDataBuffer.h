#pragma once

#include "corekit/DataBuffer.h"
#include "win32/Types.h"
#include "winkit/Export.h"

// One buffer of a CAsyncFileWriter, with the file position of its bytes (64-bit: files grow past 4 GiB).
class WINKIT_API CFileDataBuffer : public CDataBuffer
{
public:
    void SetOffset(ULONGLONG offset) { mOffset = offset; }
    ULONGLONG GetOffset() const { return mOffset; }

private:
    ULONGLONG mOffset = 0;
};
