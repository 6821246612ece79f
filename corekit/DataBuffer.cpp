/*
 * Holds one block of bytes between a producer and a writer. SetData copies the bytes in before it
 * clears the flag, and ReleaseData only raises the flag, so the old bytes stay until the next
 * SetData.
 */
#include "corekit/DataBuffer.h"

CDataBuffer::CDataBuffer(const CDataBuffer& other) : mBytes(other.mBytes), mAvailable(other.IsAvailable()) {}

CDataBuffer& CDataBuffer::operator=(const CDataBuffer& other)
{
    if (&other != this)
    {
        mBytes = other.mBytes;
        mAvailable.store(other.IsAvailable(), std::memory_order_release);
    }
    return *this;
}

bool CDataBuffer::SetData(const unsigned char* data, ULONG len)
{
    if (!IsAvailable())
        return false;
    mBytes.Clean();
    // An empty block still makes the buffer busy, with size 0 and a null pointer.
    if (len > 0)
        mBytes.Append(data, len);
    mAvailable.store(false, std::memory_order_release);
    return true;
}

unsigned char* CDataBuffer::GetBuffer()
{
    return mBytes.GetBuffer();
}

ULONG CDataBuffer::GetBufferSize()
{
    return mBytes.GetSize();
}

void CDataBuffer::ReleaseData()
{
    mAvailable.store(true, std::memory_order_release);
}
