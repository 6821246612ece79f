#include "uikit/WorkerThread.h"

#include "ui/WinUser.h"
#include "win32/Sync.h"
#include "win32/Thread.h"

CWorkerThreadDispatcher* CWorkerThread::sDispatcher = nullptr;
int CWorkerThread::sLiveCount = 0;

IMPLEMENT_DYNCREATE(CWorkerThreadDispatcher, CFrameWnd)

BEGIN_MESSAGE_MAP(CWorkerThreadDispatcher, CFrameWnd)
ON_MESSAGE(WM_THREAD_UPDATE, OnThreadUpdate)
ON_MESSAGE(WM_THREAD_CLOSE, OnThreadClose)
ON_MESSAGE(WM_THREAD_FINISH, OnThreadFinish)
ON_MESSAGE(WM_THREAD_BROADCAST, OnThreadBroadcast)
END_MESSAGE_MAP()

LRESULT CWorkerThreadDispatcher::OnThreadUpdate(WPARAM, LPARAM lParam)
{
    if (CWorkerThread* worker = reinterpret_cast<CWorkerThread*>(lParam))
        worker->UpdateSelf();
    return 0;
}

LRESULT CWorkerThreadDispatcher::OnThreadClose(WPARAM, LPARAM)
{
    // The window object frees itself once the window is gone.
    DestroyWindow();
    return 0;
}

LRESULT CWorkerThreadDispatcher::OnThreadFinish(WPARAM, LPARAM lParam)
{
    if (CWorkerThread* worker = reinterpret_cast<CWorkerThread*>(lParam))
        worker->FinishSelf();
    return 0;
}

LRESULT CWorkerThreadDispatcher::OnThreadBroadcast(WPARAM wParam, LPARAM lParam)
{
    if (CWorkerThread* worker = reinterpret_cast<CWorkerThread*>(lParam))
        worker->Broadcast(static_cast<LONG>(wParam), worker, nullptr);
    return 0;
}

void CWorkerThread::Enter()
{
    if (!sDispatcher)
    {
        CWorkerThreadDispatcher* dispatcher = new CWorkerThreadDispatcher;
        // A failed creation has freed the object already (or, when no window was made, leaves it to us).
        if (dispatcher->Create(nullptr, "Threads", WS_POPUP | WS_BORDER | WS_SYSMENU, CRect(0, 0, 20, 20),
                               nullptr))
            sDispatcher = dispatcher;
    }
    ++sLiveCount;
}

CWorkerThread::CWorkerThread()
{
    Enter();
}

CWorkerThread::CWorkerThread(const CWorkerThread& other)
    : CBroadcaster(other), mParam(other.mParam), mAutoDelete(other.mAutoDelete)
{
    Enter();
}

CWorkerThread& CWorkerThread::operator=(const CWorkerThread& other)
{
    if (this != &other)
    {
        CBroadcaster::operator=(other);
        mParam = other.mParam;
        mAutoDelete = other.mAutoDelete;
    }
    return *this;
}

CWorkerThread::~CWorkerThread()
{
    if (--sLiveCount == 0 && sDispatcher)
    {
        CWorkerThreadDispatcher* dispatcher = sDispatcher;
        sDispatcher = nullptr;
        ::SendMessage(dispatcher->m_hWnd, WM_THREAD_CLOSE, 0, 0);
    }
}

void CWorkerThread::ExecuteSelf(LONG) {}

void CWorkerThread::UpdateSelf() {}

void CWorkerThread::FinishSelf()
{
    if (mThread)
        ::CloseHandle(mThread);
    mThread = nullptr;
    mThreadId = 0;
    Broadcast(MessageThreadFinished, this, nullptr);
    if (mAutoDelete)
        delete this;
}

DWORD WINAPI CWorkerThread::ThreadBody(LPVOID parameter)
{
    CWorkerThread* worker = static_cast<CWorkerThread*>(parameter);
    worker->ExecuteSelf(worker->GetParam());
    worker->Finish();
    return 0;
}

void CWorkerThread::Execute(LONG param)
{
    mParam = param;
    DWORD id = 0;
    HANDLE thread = ::CreateThread(nullptr, 0, &CWorkerThread::ThreadBody, this, CREATE_SUSPENDED, &id);
    mThread = thread;
    mThreadId = thread ? id : 0;
    // Heard before the job runs: a job that ends without a dispatcher may free the worker at once.
    Broadcast(MessageThreadStarted, this, nullptr);
    if (thread)
        ::ResumeThread(thread);
}

void CWorkerThread::Finish()
{
    if (sDispatcher)
        ::SendMessage(sDispatcher->m_hWnd, WM_THREAD_FINISH, 0, reinterpret_cast<LPARAM>(this));
    else
        FinishSelf();
}

void CWorkerThread::Update()
{
    if (sDispatcher)
        ::SendMessage(sDispatcher->m_hWnd, WM_THREAD_UPDATE, 0, reinterpret_cast<LPARAM>(this));
}

void CWorkerThread::IndirectBroadcast(LONG message, const void*, const void*)
{
    if (sDispatcher)
        ::SendMessage(sDispatcher->m_hWnd, WM_THREAD_BROADCAST, static_cast<WPARAM>(message),
                      reinterpret_cast<LPARAM>(this));
}
