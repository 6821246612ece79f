#include "corekit/BufferController.h"

#include "corekit/DataBuffer.h"
#include "win32/Time.h"

namespace
{
constexpr DWORD kWaitStep = 20;

bool HoldsData(CDataBuffer* buffer)
{
    return buffer && !buffer->IsAvailable();
}
} // namespace

CBufferController::CBufferController(const CBufferController& other) : mImmediate(other.mImmediate) {}

CBufferController& CBufferController::operator=(const CBufferController& other)
{
    mImmediate = other.mImmediate;
    return *this;
}

CBufferController::~CBufferController()
{
    CBufferController::Release();
}

bool CBufferController::Create()
{
    return false;
}

void CBufferController::Release()
{
    Close();
    delete mFirst;
    delete mSecond;
    mFirst = nullptr;
    mSecond = nullptr;
    mCurrent = nullptr;
}

bool CBufferController::Open()
{
    return IsOpen() ? true : OpenSelf();
}

void CBufferController::Close()
{
    if (IsOpen())
        CloseSelf();
}

bool CBufferController::IsOpen()
{
    return false;
}

bool CBufferController::OpenSelf()
{
    return true;
}

void CBufferController::CloseSelf() {}

CDataBuffer* CBufferController::GetOtherBuffer(CDataBuffer* buffer) const
{
    return buffer == mFirst ? mSecond : mFirst;
}

CDataBuffer* CBufferController::GetWritableBuffer() const
{
    if (!mFirst || !mSecond)
        return nullptr;
    if (!mCurrent)
        return mFirst;
    CDataBuffer* other = GetOtherBuffer(mCurrent);
    if (other->IsAvailable())
        return other;
    if (!mImmediate && mCurrent->IsAvailable())
        return mCurrent;
    return nullptr;
}

bool CBufferController::HasPendingData() const
{
    return HoldsData(mFirst) || HoldsData(mSecond);
}

bool CBufferController::StartWrite(CDataBuffer* buffer)
{
    if (ReallyWriteData(buffer))
        return true;
    buffer->ReleaseData();
    return false;
}

bool CBufferController::WriteData(const unsigned char* data, ULONG len)
{
    if (!mFirst || !mSecond)
        return false;

    if (!mCurrent)
        return mFirst->SetData(data, len) && StartWrite(mFirst);

    CDataBuffer* other = GetOtherBuffer(mCurrent);
    if (mImmediate)
    {
        while (!other->IsAvailable())
            Sleep(kWaitStep);
        return other->SetData(data, len) && StartWrite(other);
    }

    if (other->IsAvailable())
    {
        if (!other->SetData(data, len))
            return false;
        // The running write has ended already: nobody will hand this one on but us.
        if (mCurrent->IsAvailable())
            return StartWrite(other);
        return true;
    }

    // Both busy: wait for the running write to end. Its EndWrite hands the waiting buffer on, and the
    // end of that write hands on this one; only when the waiting buffer is free as well is no write
    // left that would, and the filled buffer is ours to start.
    CDataBuffer* running = mCurrent;
    CDataBuffer* waiting = other;
    while (!running->IsAvailable())
        Sleep(kWaitStep);
    if (!running->SetData(data, len))
        return false;
    if (waiting->IsAvailable())
        return StartWrite(running);
    return true;
}

bool CBufferController::ReallyWriteData(CDataBuffer* buffer)
{
    mCurrent = buffer;
    return true;
}

void CBufferController::ReachEnd()
{
    if (!mCurrent)
        return;
    if (mImmediate)
    {
        CDataBuffer* other = GetOtherBuffer(mCurrent);
        EndWrite(HoldsData(other) ? other : mCurrent);
        return;
    }
    CDataBuffer* was = mCurrent;
    mCurrent = nullptr;
    EndWrite(was);
}

void CBufferController::EndWrite(CDataBuffer* buffer)
{
    if (!buffer)
        return;
    buffer->ReleaseData();
    if (!mImmediate)
    {
        CDataBuffer* other = GetOtherBuffer(buffer);
        if (HoldsData(other))
            StartWrite(other);
    }
}
