#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

class CDataBuffer;

// A double-buffered writer: the producer fills one buffer while the other is written out. A subclass
// makes the two buffers (Create), starts each write (ReallyWriteData) and reports its end (EndWrite).
// In queued mode one write runs at a time and a filled buffer waits for it; in immediate mode each
// filled buffer is handed to the writer at once.
class COREKIT_API CBufferController
{
public:
    CBufferController() = default;
    // A copy takes the immediate flag only; its buffers are made by its own Create.
    CBufferController(const CBufferController& other);
    CBufferController& operator=(const CBufferController& other);
    virtual ~CBufferController();

    virtual bool Create();
    virtual void Release();
    virtual bool Open();
    virtual void Close();
    virtual bool IsOpen();
    virtual bool OpenSelf();
    virtual void CloseSelf();
    // True when the bytes were taken: their write started, or they wait for the running one. Blocks in
    // steps of 20 ms while both buffers are busy.
    virtual bool WriteData(const unsigned char* data, ULONG len);
    // Starts writing a filled buffer out; the base only makes it current. False when it cannot start.
    virtual bool ReallyWriteData(CDataBuffer* buffer);
    virtual void ReachEnd();
    virtual void EndWrite(CDataBuffer* buffer);

    CDataBuffer* GetOtherBuffer(CDataBuffer* buffer) const;
    void SetImmediate(bool immediate) { mImmediate = immediate; }
    bool IsImmediate() const { return mImmediate; }
    CDataBuffer* GetCurrentBuffer() const { return mCurrent; }
    // The buffer that WriteData would fill now; null while it would have to wait for a write to end.
    // A subclass whose writes end only while it waits in a way of its own waits until this is set.
    CDataBuffer* GetWritableBuffer() const;
    // Whether a buffer holds bytes that are written out or wait for it.
    bool HasPendingData() const;

protected:
    // Makes the two buffers of a subclass's kind, where they are not made yet.
    template <typename TBuffer>
    bool CreateBuffers()
    {
        if (!mFirst)
            mFirst = new TBuffer;
        if (!mSecond)
            mSecond = new TBuffer;
        return true;
    }
    // Hands a filled buffer to the writer; a write that cannot start frees the buffer again, so that
    // nobody waits for it.
    bool StartWrite(CDataBuffer* buffer);

    CDataBuffer* mFirst = nullptr;
    CDataBuffer* mSecond = nullptr;
    CDataBuffer* mCurrent = nullptr;
    bool mImmediate = false;
};
