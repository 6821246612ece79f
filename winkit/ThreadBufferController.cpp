#include "winkit/ThreadBufferController.h"

#include "win32/Sync.h"
#include "win32/Time.h"

namespace
{
constexpr DWORD kWaitStep = 20;
constexpr DWORD kEndPoll = 40;
} // namespace

CThreadBufferController::CThreadBufferController() : mBufferFreed(CreateEvent(nullptr, FALSE, FALSE, nullptr))
{
    mThread.SetController(this);
}

CThreadBufferController::~CThreadBufferController()
{
    Close();
    if (mBufferFreed)
        CloseHandle(mBufferFreed);
}

bool CThreadBufferController::IsOpen()
{
    return mThread.IsRunning();
}

bool CThreadBufferController::OpenSelf()
{
    if (mThread.IsRunning())
        return false;
    return mThread.Execute();
}

void CThreadBufferController::CloseSelf()
{
    mThread.End();
    while (IsOpen())
        Sleep(kEndPoll);
}

bool CThreadBufferController::WriteData(const unsigned char* data, ULONG len)
{
    for (;;)
    {
        {
            COtSingleLock lock(mSection);
            if (GetWritableBuffer())
            {
                const bool taken = CBufferController::WriteData(data, len);
                mThread.Wake();
                return taken;
            }
            if (!mFirst || !mSecond || !IsOpen())
                return false;
        }
        WaitForSingleObject(mBufferFreed, kWaitStep);
    }
}

void CThreadBufferController::EndWrite(CDataBuffer* buffer)
{
    COtSingleLock lock(mSection);
    CBufferController::EndWrite(buffer);
}

bool CThreadBufferController::WriteInThread()
{
    {
        COtSingleLock lock(mSection);
        CDataBuffer* buffer = mCurrent;
        if (!buffer)
            return false;
        WriteBufferInThread(buffer);
        mCurrent = nullptr;
        EndWrite(buffer);
    }
    SetEvent(mBufferFreed);
    return true;
}

void CThreadBufferController::WriteBufferInThread(CDataBuffer*) {}
