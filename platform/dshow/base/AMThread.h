#pragma once

// CAMThread: a worker thread driven by commands. CallWorker hands the worker a command and blocks until
// the worker answers it with Reply; the worker takes commands with GetRequest (blocking) or CheckRequest
// (between units of work). Commands from several callers are serialised.

#include "dshow/base/AMEvent.h"
#include "dshow/base/CritSec.h"
#include "win32/Types.h"

class CAMThread
{
public:
    explicit CAMThread(HRESULT* result = nullptr);
    virtual ~CAMThread();
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    // Starts the worker; FALSE when one runs already or the thread cannot be made.
    BOOL Create();
    // Waits for the worker to end and closes its handle.
    void Close();
    BOOL ThreadExists() const { return mThread != nullptr; }
    HANDLE GetThreadHandle() const { return mThread; }

    // Caller side. (DWORD)E_FAIL without a worker.
    DWORD CallWorker(DWORD command);

    // Worker side.
    DWORD GetRequest();
    BOOL CheckRequest(DWORD* command);
    void Reply(DWORD result);
    HANDLE GetRequestHandle() const { return mEventSend; }
    DWORD GetRequestParam() const { return mParam; }

    virtual DWORD ThreadProc() = 0;

    CCritSec m_AccessLock; // serialises callers
    CCritSec m_WorkerLock; // for the worker's own use

private:
    static DWORD WINAPI InitialThreadProc(LPVOID parameter);

    CAMEvent mEventSend;
    CAMEvent mEventComplete;
    DWORD mParam = 0;
    DWORD mReturn = 0;
    HANDLE mThread = nullptr;
};
