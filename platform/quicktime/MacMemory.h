#pragma once

// Relocatable blocks (handles) and non-relocatable blocks (pointers). A handle's block may move when it
// is resized; *handle is its current address. MemError gives the result of the calling thread's last
// memory call. Blocks are limited to 2 GB, as Size is 32-bit.

#include "quicktime/MacTypes.h"

extern "C"
{
    Handle NewHandle(Size byteCount);
    Handle NewHandleClear(Size byteCount);
    // A null handle is ignored.
    void DisposeHandle(Handle h);
    Size GetHandleSize(Handle h);
    // Keeps the first bytes; bytes added are undefined. MemError tells whether it worked.
    void SetHandleSize(Handle h, Size newSize);
    // Blocks move only when resized, so a locked handle needs nothing more.
    void HLock(Handle h);
    void HUnlock(Handle h);
    Ptr NewPtr(Size byteCount);
    Ptr NewPtrClear(Size byteCount);
    void DisposePtr(Ptr p);
    // Overlapping ranges are copied correctly.
    void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount);
    OSErr MemError(void);
}
