#include "com/TaskMemory.h"

#include <cstdlib>

extern "C"
{

    LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes)
    {
        return std::malloc(bytes ? bytes : 1);
    }

    LPVOID WINAPI CoTaskMemRealloc(LPVOID block, SIZE_T bytes)
    {
        return std::realloc(block, bytes ? bytes : 1);
    }

    void WINAPI CoTaskMemFree(LPVOID block)
    {
        std::free(block);
    }

} // extern "C"
