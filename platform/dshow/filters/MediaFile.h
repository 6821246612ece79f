#pragma once

// Bytes of a media file by position, for the readers of the dshow library: CMediaFile reads a file it
// opens (any thread may read at once), CByteReader is what a demuxer reads through, and the subtype of
// MEDIATYPE_Stream that the first bytes of a file name. Internal to the dshow library.

#include "dshow/MediaTypes.h"
#include "win32/Types.h"

#include <string>

class CByteReader
{
public:
    virtual ~CByteReader() = default;
    // The length in bytes; negative when unknown.
    virtual LONGLONG Size() = 0;
    // Up to length bytes at the position: the count read (short only at the end), -1 on a read error.
    virtual LONG Read(LONGLONG position, LONG length, BYTE* buffer) = 0;
};

class CMediaFile : public CByteReader
{
public:
    CMediaFile() = default;
    ~CMediaFile() override;
    CMediaFile(const CMediaFile&) = delete;
    CMediaFile& operator=(const CMediaFile&) = delete;

    // S_OK, or the reason as an HRESULT of the system's error (a missing file, a folder, no access).
    HRESULT Open(const char* path);
    void Close();
    bool IsOpen() const { return mFile >= 0; }
    const std::string& Path() const { return mPath; }

    LONGLONG Size() override { return mSize; }
    LONG Read(LONGLONG position, LONG length, BYTE* buffer) override;

private:
    int mFile = -1;
    LONGLONG mSize = 0;
    std::string mPath;
};

// IFileSourceFilter::GetCurFile of a source that opened the file under the name: the name in task memory
// and, when asked for, a copy of the type; E_FAIL while no file is open.
HRESULT AnswerCurrentFile(const CMediaFile& file, const std::u16string& name, const AM_MEDIA_TYPE& type,
                          LPOLESTR* fileName, AM_MEDIA_TYPE* typeOut);

// The stream subtype (MEDIASUBTYPE_Avi, _WAVE, _MPEG1System, ...) that the first bytes of a file say;
// GUID_NULL when they say none the system knows.
GUID SniffStreamSubtype(const BYTE* bytes, size_t length);
