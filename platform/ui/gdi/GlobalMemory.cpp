#include "ui/Ole.h"
#include "win32/Error.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace
{

// Live blocks and their sizes, so a foreign pointer is refused rather than freed.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_map<void*, SIZE_T>& Blocks()
{
    static std::unordered_map<void*, SIZE_T> blocks;
    return blocks;
}

} // namespace

extern "C"
{

    HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes)
    {
        void* block =
            (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
        if (!block)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(Lock());
        Blocks()[block] = bytes;
        return block;
    }

    LPVOID WINAPI GlobalLock(HGLOBAL memory)
    {
        std::lock_guard<std::mutex> guard(Lock());
        return Blocks().count(memory) ? memory : nullptr;
    }

    BOOL WINAPI GlobalUnlock(HGLOBAL memory)
    {
        // Blocks never move, so there is no lock count to keep; FALSE means "no longer locked".
        SetLastError(NO_ERROR);
        (void)memory;
        return FALSE;
    }

    SIZE_T WINAPI GlobalSize(HGLOBAL memory)
    {
        std::lock_guard<std::mutex> guard(Lock());
        auto it = Blocks().find(memory);
        return it == Blocks().end() ? 0 : it->second;
    }

    HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
    {
        if (!memory)
            return nullptr;
        {
            std::lock_guard<std::mutex> guard(Lock());
            if (!Blocks().erase(memory))
            {
                SetLastError(ERROR_INVALID_HANDLE);
                return memory;
            }
        }
        std::free(memory);
        return nullptr;
    }

} // extern "C"
