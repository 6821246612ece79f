/*
 * Declares an owning byte block that tracks the bytes in use separately from the bytes allocated.
 */
#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

// A growable byte block owned by its holder; capacity grows in steps of 128 bytes.
class COREKIT_API CHandle
{
public:
    CHandle() = default;
    CHandle(const CHandle& other);
    virtual ~CHandle();

    // Returns 0 rather than a reference, so assignments cannot be chained.
    int operator=(const CHandle& other);

    // Sets the size to n; without keep, the contents are lost if the block is replaced.
    void Allocate(ULONG n, bool keep);
    static ULONG GetAllocationSize(ULONG n);
    void Append(const unsigned char* data, ULONG len);
    void Insert(const unsigned char* data, ULONG len, ULONG pos);
    void Clean();

    ULONG GetSize() const { return mSize; }
    // Changes only the count; the bytes are not initialised.
    void SetSize(ULONG size);
    ULONG GetCapacity() const { return mCapacity; }
    unsigned char* GetBuffer() const { return mBuffer; }
    // offset is not checked against the size.
    unsigned char* GetPtr(ULONG offset) const { return mBuffer ? mBuffer + offset : nullptr; }

private:
    unsigned char* mBuffer = nullptr;
    ULONG mSize = 0;
    ULONG mCapacity = 0;
};
