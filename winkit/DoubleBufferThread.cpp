#include "winkit/DoubleBufferThread.h"

#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "winkit/ThreadBufferController.h"

namespace
{
constexpr DWORD kIdleStep = 20;
constexpr DWORD kEndPoll = 40;
} // namespace

CDoubleBufferThread::CDoubleBufferThread() : mWake(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}

CDoubleBufferThread::~CDoubleBufferThread()
{
    End();
    while (IsRunning())
        Sleep(kEndPoll);
    if (mWake)
        CloseHandle(mWake);
}

bool CDoubleBufferThread::Execute()
{
    mStop = false;
    // Suspended until its handle is stored, so that a thread that ends at once clears a stored handle.
    HANDLE thread = CreateThread(nullptr, 0, Run, this, CREATE_SUSPENDED, nullptr);
    if (!thread)
        return false;
    mThread = thread;
    ResumeThread(thread);
    return true;
}

DWORD WINAPI CDoubleBufferThread::Run(LPVOID parameter)
{
    auto* self = static_cast<CDoubleBufferThread*>(parameter);
    self->ExecuteSelf();
    self->Finish();
    return 0;
}

void CDoubleBufferThread::ExecuteSelf()
{
    if (!mController)
        return;
    // A pass that wrote a buffer looks again at once, so the filled buffers are all written before the
    // loop sees the stop.
    for (;;)
    {
        if (mController->WriteInThread())
            continue;
        if (mStop)
            break;
        WaitForSingleObject(mWake, kIdleStep);
    }
}

void CDoubleBufferThread::Finish()
{
    HANDLE thread = mThread.exchange(nullptr);
    if (thread)
        CloseHandle(thread);
}

void CDoubleBufferThread::End()
{
    mStop = true;
    Wake();
}

void CDoubleBufferThread::Wake()
{
    if (mWake)
        SetEvent(mWake);
}
