#pragma once

// A job on a thread of its own that reaches the UI thread only through messages to a hidden dispatcher
// window: progress updates (Update), broadcasts (IndirectBroadcast) and its end (Finish). The dispatcher
// exists from the first live worker object to the last.

#include "uikit/Export.h"

#include "corekit/Broadcaster.h"
#include "ui/afx/Frame.h"
#include "win32/Types.h"

enum EWorkerThreadMessage : LONG
{
    MessageThreadStarted = 2000000, // a: the worker, on the starting thread
    MessageThreadFinished = 2000001 // a: the worker, in FinishSelf
};

#define WM_THREAD_UPDATE (WM_USER + 200)
#define WM_THREAD_CLOSE (WM_USER + 201)
#define WM_THREAD_FINISH (WM_USER + 202)
#define WM_THREAD_BROADCAST (WM_USER + 203)

class CWorkerThread;

// The hidden window that runs the workers' calls on the thread that owns it.
class UIKIT_API CWorkerThreadDispatcher : public CFrameWnd
{
    DECLARE_DYNCREATE(CWorkerThreadDispatcher)

public:
    CWorkerThreadDispatcher() = default;

    // lParam the worker (a null worker is ignored); every handler returns 0.
    afx_msg LRESULT OnThreadUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnThreadClose(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnThreadFinish(WPARAM wParam, LPARAM lParam);
    // wParam the message id to broadcast.
    afx_msg LRESULT OnThreadBroadcast(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

class UIKIT_API CWorkerThread : public CBroadcaster
{
public:
    // Makes the dispatcher when it is the first live worker.
    CWorkerThread();
    // A copy is a further worker of its own, not running.
    CWorkerThread(const CWorkerThread& other);
    CWorkerThread& operator=(const CWorkerThread& other);
    // The last live worker closes the dispatcher.
    ~CWorkerThread() override;

    // The job, on the worker thread.
    virtual void ExecuteSelf(LONG param);
    // The end, on the dispatcher's thread when there is one: clears handle and id, broadcasts
    // MessageThreadFinished and deletes the object when auto delete is set.
    virtual void FinishSelf();
    // A progress update, on the dispatcher's thread.
    virtual void UpdateSelf();

    // Starts the job on a new thread and broadcasts MessageThreadStarted.
    void Execute(LONG param);
    LONG GetParam() const { return mParam; }
    void Finish();
    void Update();
    // The broadcast runs on the dispatcher's thread with a = this worker, b = null (a and b are not
    // passed on).
    void IndirectBroadcast(LONG message, const void* a, const void* b);

    void SetAutoDelete(bool autoDelete) { mAutoDelete = autoDelete; }
    bool GetAutoDelete() const { return mAutoDelete; }
    HANDLE GetThreadHandle() const { return mThread; }
    ULONG GetThreadId() const { return mThreadId; }

    static CWorkerThreadDispatcher* GetDispatcher() { return sDispatcher; }
    static int GetLiveCount() { return sLiveCount; }

private:
    static DWORD WINAPI ThreadBody(LPVOID worker);
    static void Enter();

    HANDLE mThread = nullptr;
    ULONG mThreadId = 0;
    LONG mParam = 0;
    bool mAutoDelete = true;

    static CWorkerThreadDispatcher* sDispatcher;
    static int sLiveCount;
};
