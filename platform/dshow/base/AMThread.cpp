#include "dshow/base/AMThread.h"

#include "win32/Thread.h"

CAMThread::CAMThread(HRESULT*) {}

CAMThread::~CAMThread()
{
    Close();
}

DWORD WINAPI CAMThread::InitialThreadProc(LPVOID parameter)
{
    return static_cast<CAMThread*>(parameter)->ThreadProc();
}

BOOL CAMThread::Create()
{
    CAutoLock lock(&m_AccessLock);
    if (ThreadExists())
        return FALSE;
    mThread = CreateThread(nullptr, 0, InitialThreadProc, this, 0, nullptr);
    return mThread != nullptr;
}

void CAMThread::Close()
{
    HANDLE thread = mThread;
    if (!thread)
        return;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    mThread = nullptr;
}

DWORD CAMThread::CallWorker(DWORD command)
{
    CAutoLock lock(&m_AccessLock);
    if (!ThreadExists())
        return DWORD(E_FAIL);
    mParam = command;
    mEventSend.Set();
    mEventComplete.Wait();
    return mReturn;
}

DWORD CAMThread::GetRequest()
{
    mEventSend.Wait();
    return mParam;
}

BOOL CAMThread::CheckRequest(DWORD* command)
{
    if (!mEventSend.Check())
        return FALSE;
    if (command)
        *command = mParam;
    return TRUE;
}

void CAMThread::Reply(DWORD result)
{
    mReturn = result;
    mEventComplete.Set();
}
