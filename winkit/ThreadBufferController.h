#pragma once

#include "corekit/BufferController.h"
#include "winkit/DoubleBufferThread.h"
#include "winkit/Export.h"
#include "winkit/OtCriticalSection.h"

// A double-buffered writer whose buffers are written out by a worker thread of its own: the producer's
// WriteData and the worker's passes take turns under one section. A subclass makes the buffers (Create)
// and writes one out (WriteBufferInThread, on the worker).
//
// The destructor stops and joins the worker, but by then a subclass's WriteBufferInThread is gone:
// a subclass calls Close in its own destructor.
class WINKIT_API CThreadBufferController : public CBufferController
{
public:
    CThreadBufferController();
    CThreadBufferController(const CThreadBufferController&) = delete;
    CThreadBufferController& operator=(const CThreadBufferController&) = delete;
    ~CThreadBufferController() override;

    // The worker is running.
    bool IsOpen() override;
    // Starts the worker; false when it already runs or cannot start.
    bool OpenSelf() override;
    // Ends the worker once it has written every filled buffer, and waits for it.
    void CloseSelf() override;
    // Waits for a free buffer without holding the section, so the worker can free one meanwhile. False
    // when both buffers are full and no worker runs to empty them.
    bool WriteData(const unsigned char* data, ULONG len) override;
    void EndWrite(CDataBuffer* buffer) override;

    // One pass of the worker: writes the current buffer, if any, and hands on the next. True when it
    // wrote one.
    virtual bool WriteInThread();
    // Writes one buffer out; here nothing.
    virtual void WriteBufferInThread(CDataBuffer* buffer);

protected:
    COtCriticalSection mSection;
    CDoubleBufferThread mThread;

private:
    // Set by the worker after each pass that freed a buffer.
    HANDLE mBufferFreed;
};
