#include "quicktime/Toolbox.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace quicktime
{
namespace
{
thread_local OSErr tMemError = noErr;

// A handle points at its block's first field, the master pointer.
struct SHandleBlock
{
    char* data;
    Size size;
};

SHandleBlock* BlockOf(Handle h)
{
    return reinterpret_cast<SHandleBlock*>(h);
}

Handle MakeHandle(Size byteCount, bool clear)
{
    if (byteCount < 0)
    {
        tMemError = paramErr;
        return nullptr;
    }
    // malloc(0) may give null; every block has an address.
    char* data =
        static_cast<char*>(clear ? calloc(1, byteCount ? byteCount : 1) : malloc(byteCount ? byteCount : 1));
    SHandleBlock* block = data ? new (std::nothrow) SHandleBlock{data, byteCount} : nullptr;
    if (!block)
    {
        free(data);
        tMemError = memFullErr;
        return nullptr;
    }
    tMemError = noErr;
    return &block->data;
}

Ptr MakePtr(Size byteCount, bool clear)
{
    if (byteCount < 0)
    {
        tMemError = paramErr;
        return nullptr;
    }
    Ptr p =
        static_cast<Ptr>(clear ? calloc(1, byteCount ? byteCount : 1) : malloc(byteCount ? byteCount : 1));
    tMemError = p ? noErr : memFullErr;
    return p;
}
} // namespace

Handle NewHandle(Size byteCount)
{
    return MakeHandle(byteCount, false);
}

Handle NewHandleClear(Size byteCount)
{
    return MakeHandle(byteCount, true);
}

void DisposeHandle(Handle h)
{
    if (!h)
    {
        tMemError = nilHandleErr;
        return;
    }
    SHandleBlock* block = BlockOf(h);
    free(block->data);
    delete block;
    tMemError = noErr;
}

Size GetHandleSize(Handle h)
{
    if (!h)
    {
        tMemError = nilHandleErr;
        return 0;
    }
    tMemError = noErr;
    return BlockOf(h)->size;
}

void SetHandleSize(Handle h, Size newSize)
{
    if (!h)
    {
        tMemError = nilHandleErr;
        return;
    }
    if (newSize < 0)
    {
        tMemError = paramErr;
        return;
    }
    SHandleBlock* block = BlockOf(h);
    char* data = static_cast<char*>(realloc(block->data, newSize ? newSize : 1));
    if (!data)
    {
        tMemError = memFullErr;
        return;
    }
    block->data = data;
    block->size = newSize;
    tMemError = noErr;
}

// Blocks move only when their owner resizes them, so locking has nothing to hold still.
void HLock(Handle h)
{
    tMemError = h ? noErr : nilHandleErr;
}

void HUnlock(Handle h)
{
    tMemError = h ? noErr : nilHandleErr;
}

Ptr NewPtr(Size byteCount)
{
    return MakePtr(byteCount, false);
}

Ptr NewPtrClear(Size byteCount)
{
    return MakePtr(byteCount, true);
}

void DisposePtr(Ptr p)
{
    free(p);
    tMemError = noErr;
}

void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount)
{
    if (byteCount > 0 && srcPtr && destPtr)
        memmove(destPtr, srcPtr, byteCount);
    tMemError = noErr;
}

OSErr MemError()
{
    return tMemError;
}
} // namespace quicktime
