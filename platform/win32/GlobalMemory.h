#pragma once

// Global memory blocks. A fixed block's handle is its address; a moveable block's handle is a key of its
// own that stays the same when GlobalReAlloc moves the bytes, so that a stream on a block (and whoever
// holds its handle) keeps the block across growth. GlobalLock gives the current address.

#include "win32/Export.h"
#include "win32/Types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE GMEM_SHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000
#define ERROR_NOT_LOCKED 158L

extern "C"
{
    WIN32_API HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
    // Resizes a block. A moveable block keeps its handle; a fixed block moves (and gets a new handle) only
    // when GMEM_MOVEABLE is passed. GMEM_ZEROINIT zeroes the bytes added.
    WIN32_API HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
    // Counts locks of moveable blocks; fixed blocks are their own address and have no lock count.
    WIN32_API LPVOID WINAPI GlobalLock(HGLOBAL memory);
    // FALSE once the block is unlocked (NO_ERROR), or when it was not locked (ERROR_NOT_LOCKED).
    WIN32_API BOOL WINAPI GlobalUnlock(HGLOBAL memory);
    WIN32_API SIZE_T WINAPI GlobalSize(HGLOBAL memory);
    // GMEM_MOVEABLE for moveable blocks with the lock count in the low byte; GMEM_INVALID_HANDLE otherwise.
    WIN32_API UINT WINAPI GlobalFlags(HGLOBAL memory);
    // Null on success, as on Windows; the block back when it is not one of ours.
    WIN32_API HGLOBAL WINAPI GlobalFree(HGLOBAL memory);
}
