/*
 * Manages a byte block from new[]. Append and Insert grow it through Allocate, which replaces the
 * block when the capacity is too small, so pointers taken from GetBuffer may then dangle.
 */
#include "corekit/Handle.h"

#include <cassert>
#include <cstring>

CHandle::CHandle(const CHandle& other) { Append(other.mBuffer, other.mSize); }

CHandle::~CHandle() { Clean(); }

int CHandle::operator=(const CHandle& other)
{
    if (&other != this)
    {
        Clean();
        Append(other.mBuffer, other.mSize);
    }
    return 0;
}

// Rounds to the next multiple strictly above n: 127 gives 128, 128 gives 256.
ULONG CHandle::GetAllocationSize(ULONG n) { return (n / 128 + 1) * 128; }

void CHandle::Allocate(ULONG n, bool keep)
{
    const ULONG wanted = GetAllocationSize(n);
    if (mCapacity < wanted)
    {
        auto* block = new unsigned char[wanted];
        if (keep && mSize != 0)
            std::memcpy(block, mBuffer, mSize);
        delete[] mBuffer;
        mBuffer = block;
        mCapacity = wanted;
    }
    mSize = n;
}

// data must not point into this block, because Allocate may free it before the copy.
void CHandle::Append(const unsigned char* data, ULONG len)
{
    const ULONG old = mSize;
    Allocate(old + len, true);
    if (len != 0)
        std::memcpy(mBuffer + old, data, len);
}

void CHandle::Insert(const unsigned char* data, ULONG len, ULONG pos)
{
    const ULONG old = mSize;
    assert(pos <= old);
    Allocate(old + len, true);
    // The ranges can overlap, hence memmove: inserting 2 bytes at 3 into 10 moves 7 bytes up to 5.
    std::memmove(mBuffer + pos + len, mBuffer + pos, old - pos);
    if (len != 0)
        std::memcpy(mBuffer + pos, data, len);
}

void CHandle::Clean()
{
    delete[] mBuffer;
    mBuffer = nullptr;
    mSize = 0;
    mCapacity = 0;
}

void CHandle::SetSize(ULONG size)
{
    assert(size <= mCapacity);
    mSize = size;
}
