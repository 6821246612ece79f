#pragma once

#include "corekit/Export.h"
#include "corekit/Handle.h"
#include "win32/Types.h"

#include <atomic>

// One buffer of a double-buffered writer. The available flag is the hand-over between the producer
// (SetData) and the writer (ReleaseData): the bytes are visible to the side that sees the flag change.
class COREKIT_API CDataBuffer
{
public:
    CDataBuffer() = default;
    CDataBuffer(const CDataBuffer& other);
    CDataBuffer& operator=(const CDataBuffer& other);
    virtual ~CDataBuffer() = default;

    // Takes a copy of the bytes and marks the buffer busy; false while it is busy.
    virtual bool SetData(const unsigned char* data, ULONG len);
    virtual unsigned char* GetBuffer();
    virtual ULONG GetBufferSize();
    // The write is done: the buffer may be filled again.
    virtual void ReleaseData();

    bool IsAvailable() const { return mAvailable.load(std::memory_order_acquire); }

private:
    CHandle mBytes;
    std::atomic<bool> mAvailable{true};
};
