#include "winkit/AsyncFileWriter.h"

#include "win32/Sync.h"
#include "winkit/FileDataBuffer.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr DWORD kWaitStep = 20;
} // namespace

CAsyncFileWriter::~CAsyncFileWriter()
{
    Close();
}

void CAsyncFileWriter::SetFilePath(const char* path, bool create)
{
    mPath = path ? path : "";
    mCreate = create;
}

void CAsyncFileWriter::GetFilePath(char* out, size_t size) const
{
    if (!out || size == 0)
        return;
    const size_t length = std::min(mPath.size(), size - 1);
    std::memcpy(out, mPath.data(), length);
    out[length] = '\0';
}

bool CAsyncFileWriter::Create()
{
    return CreateBuffers<CFileDataBuffer>();
}

bool CAsyncFileWriter::IsOpen()
{
    return mFile != INVALID_HANDLE_VALUE;
}

bool CAsyncFileWriter::OpenSelf()
{
    mFile = CreateFile(mPath.c_str(), GENERIC_WRITE, 0, nullptr, mCreate ? CREATE_ALWAYS : OPEN_ALWAYS,
                       FILE_FLAG_OVERLAPPED, nullptr);
    if (mFile == INVALID_HANDLE_VALUE)
        return false;
    mFailed = false;
    mByteCount = 0;
    if (!mCreate)
    {
        DWORD high = 0;
        const DWORD low = GetFileSize(mFile, &high);
        mByteCount = (ULONGLONG(high) << 32) | low;
    }
    return true;
}

void CAsyncFileWriter::CloseSelf()
{
    // The running write and a filled buffer waiting for it end before the file closes.
    while (HasPendingData())
        SleepEx(kWaitStep, TRUE);
    CloseHandle(mFile);
    mFile = INVALID_HANDLE_VALUE;
    mCurrent = nullptr;
}

bool CAsyncFileWriter::WriteData(const unsigned char* data, ULONG len)
{
    if (mFailed)
        return false;
    CDataBuffer* buffer = nullptr;
    while (!(buffer = GetWritableBuffer()))
    {
        if (!mFirst || !mSecond)
            return false;
        SleepEx(kWaitStep, TRUE);
    }
    // The buffer that takes the bytes writes them where the file ends by then.
    static_cast<CFileDataBuffer*>(buffer)->SetOffset(mByteCount);
    const bool taken = CBufferController::WriteData(data, len);
    if (taken)
        mByteCount += len;
    return taken;
}

bool CAsyncFileWriter::ReallyWriteData(CDataBuffer* buffer)
{
    const ULONGLONG offset = static_cast<CFileDataBuffer*>(buffer)->GetOffset();
    mOverlapped = OVERLAPPED{};
    mOverlapped.Offset = DWORD(offset);
    mOverlapped.OffsetHigh = DWORD(offset >> 32);
    // The completion routine finds its writer through the event member, which the write leaves alone.
    mOverlapped.hEvent = this;
    if (!WriteFileEx(mFile, buffer->GetBuffer(), buffer->GetBufferSize(), &mOverlapped, Completed))
    {
        mFailed = true;
        return false;
    }
    return CBufferController::ReallyWriteData(buffer);
}

void WINAPI CAsyncFileWriter::Completed(DWORD error, DWORD, LPOVERLAPPED overlapped)
{
    auto* self = static_cast<CAsyncFileWriter*>(overlapped->hEvent);
    if (error != ERROR_SUCCESS)
        self->mFailed = true;
    self->ReachEnd();
}
