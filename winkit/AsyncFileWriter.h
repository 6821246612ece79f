#pragma once

#include "corekit/BufferController.h"
#include "win32/File.h"
#include "winkit/Export.h"

#include <string>

// A double-buffered file writer: each filled buffer is written with an overlapped write whose completion
// routine hands on the next. Completions run on the writing thread during its alertable waits, so one
// thread does the writes and the Close. Close lets the running write and a waiting buffer finish first.
class WINKIT_API CAsyncFileWriter : public CBufferController
{
public:
    CAsyncFileWriter() = default;
    CAsyncFileWriter(const CAsyncFileWriter&) = delete;
    CAsyncFileWriter& operator=(const CAsyncFileWriter&) = delete;
    ~CAsyncFileWriter() override;

    // create: the file is made anew; else the bytes are appended to an existing or new file.
    void SetFilePath(const char* path, bool create);
    // Copies the path into out (size bytes, cut to fit).
    void GetFilePath(char* out, size_t size) const;
    // Bytes written so far, a file's former size included in append mode.
    ULONGLONG GetByteCount() const { return mByteCount; }

    bool Create() override;
    bool IsOpen() override;
    bool OpenSelf() override;
    void CloseSelf() override;
    // Waits alertably for a free buffer, so that completions arrive meanwhile. False when the bytes were
    // not taken, or once a write has failed.
    bool WriteData(const unsigned char* data, ULONG len) override;
    bool ReallyWriteData(CDataBuffer* buffer) override;

private:
    static void WINAPI Completed(DWORD error, DWORD bytes, LPOVERLAPPED overlapped);

    std::string mPath;
    bool mCreate = true;
    HANDLE mFile = INVALID_HANDLE_VALUE;
    ULONGLONG mByteCount = 0;
    bool mFailed = false;
    OVERLAPPED mOverlapped{};
};
