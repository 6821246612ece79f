#include "win32/GlobalMemory.h"

#include "win32/Error.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace
{

struct SBlock
{
    void* bytes = nullptr;
    SIZE_T size = 0;
    bool moveable = false;
    UINT locks = 0;
};

// Live blocks by handle, so a foreign or stale handle is refused rather than followed.
struct SBlocks
{
    std::mutex lock;
    std::unordered_map<HGLOBAL, SBlock> blocks;
};

SBlocks& Blocks()
{
    static SBlocks* sBlocks = new SBlocks;
    return *sBlocks;
}

void* AllocateBytes(SIZE_T bytes, bool zero)
{
    return zero ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
}

} // namespace

extern "C"
{

    HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes)
    {
        SBlock block;
        block.bytes = AllocateBytes(bytes, flags & GMEM_ZEROINIT);
        block.size = bytes;
        block.moveable = flags & GMEM_MOVEABLE;
        if (!block.bytes)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // A moveable block's handle is a small allocation of its own: unique while the block lives.
        HGLOBAL handle = block.bytes;
        if (block.moveable)
        {
            handle = std::malloc(1);
            if (!handle)
            {
                std::free(block.bytes);
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return nullptr;
            }
        }
        SBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> guard(blocks.lock);
        blocks.blocks[handle] = block;
        return handle;
    }

    HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
    {
        SBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> guard(blocks.lock);
        auto it = blocks.blocks.find(memory);
        if (it == blocks.blocks.end())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        SBlock& block = it->second;
        if (flags & GMEM_MODIFY)
            return memory;
        if (!block.moveable && !(flags & GMEM_MOVEABLE))
        {
            // A fixed block may not move: it only shrinks in place.
            if (bytes > block.size)
            {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return nullptr;
            }
            block.size = bytes;
            return memory;
        }
        void* bytesNow = std::realloc(block.bytes, bytes ? bytes : 1);
        if (!bytesNow)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if ((flags & GMEM_ZEROINIT) && bytes > block.size)
            std::memset(static_cast<char*>(bytesNow) + block.size, 0, bytes - block.size);
        block.bytes = bytesNow;
        block.size = bytes;
        if (block.moveable || bytesNow == memory)
            return memory;
        // A fixed block that moved is known by its new address.
        SBlock moved = block;
        blocks.blocks.erase(it);
        blocks.blocks[bytesNow] = moved;
        return bytesNow;
    }

    LPVOID WINAPI GlobalLock(HGLOBAL memory)
    {
        SBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> guard(blocks.lock);
        auto it = blocks.blocks.find(memory);
        if (it == blocks.blocks.end())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (it->second.moveable && it->second.locks < GMEM_LOCKCOUNT)
            ++it->second.locks;
        return it->second.bytes;
    }

    BOOL WINAPI GlobalUnlock(HGLOBAL memory)
    {
        SBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> guard(blocks.lock);
        auto it = blocks.blocks.find(memory);
        if (it == blocks.blocks.end())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        SBlock& block = it->second;
        if (!block.moveable)
        {
            SetLastError(NO_ERROR);
            return FALSE;
        }
        if (block.locks == 0)
        {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
        --block.locks;
        SetLastError(NO_ERROR);
        return block.locks > 0 ? TRUE : FALSE;
    }

    SIZE_T WINAPI GlobalSize(HGLOBAL memory)
    {
        SBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> guard(blocks.lock);
        auto it = blocks.blocks.find(memory);
        return it == blocks.blocks.end() ? 0 : it->second.size;
    }

    UINT WINAPI GlobalFlags(HGLOBAL memory)
    {
        SBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> guard(blocks.lock);
        auto it = blocks.blocks.find(memory);
        if (it == blocks.blocks.end())
            return GMEM_INVALID_HANDLE;
        return it->second.moveable ? (GMEM_MOVEABLE | it->second.locks) : 0;
    }

    HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
    {
        if (!memory)
            return nullptr;
        SBlock block;
        {
            SBlocks& blocks = Blocks();
            std::lock_guard<std::mutex> guard(blocks.lock);
            auto it = blocks.blocks.find(memory);
            if (it == blocks.blocks.end())
            {
                SetLastError(ERROR_INVALID_HANDLE);
                return memory;
            }
            block = it->second;
            blocks.blocks.erase(it);
        }
        std::free(block.bytes);
        if (block.moveable)
            std::free(memory);
        return nullptr;
    }

} // extern "C"
