#pragma once

// The task allocator: memory that one side of a COM call allocates and the other frees.

#include "com/Export.h"
#include "win32/Types.h"

extern "C"
{
    // A block of at least one byte, also for a size of 0; null when out of memory.
    COM_API LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes);
    COM_API LPVOID WINAPI CoTaskMemRealloc(LPVOID block, SIZE_T bytes);
    // Null is ignored.
    COM_API void WINAPI CoTaskMemFree(LPVOID block);
}
