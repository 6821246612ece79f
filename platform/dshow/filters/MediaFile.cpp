#include "dshow/filters/MediaFile.h"

#include "dshow/base/WideText.h"
#include "dshow/filters/FilterIds.h"
#include "dshow/Guids.h"
#include "win32/Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CMediaFile::~CMediaFile()
{
    Close();
}

HRESULT CMediaFile::Open(const char* path)
{
    Close();
    if (!path || !*path)
        return E_INVALIDARG;
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
    {
        const int error = errno;
        return HRESULT_FROM_WIN32(error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED
                                                                    : ERROR_FILE_NOT_FOUND);
    }
    struct stat info;
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(file);
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    mFile = file;
    mSize = LONGLONG(info.st_size);
    mPath = path;
    return S_OK;
}

void CMediaFile::Close()
{
    if (mFile >= 0)
        ::close(mFile);
    mFile = -1;
    mSize = 0;
    mPath.clear();
}

LONG CMediaFile::Read(LONGLONG position, LONG length, BYTE* buffer)
{
    if (mFile < 0 || position < 0 || length < 0)
        return -1;
    LONG done = 0;
    while (done < length)
    {
        const ssize_t got = ::pread(mFile, buffer + done, size_t(length - done), off_t(position + done));
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += LONG(got);
    }
    return done;
}

HRESULT AnswerCurrentFile(const CMediaFile& file, const std::u16string& name, const AM_MEDIA_TYPE& type,
                          LPOLESTR* fileName, AM_MEDIA_TYPE* typeOut)
{
    if (!fileName)
        return E_POINTER;
    *fileName = nullptr;
    if (!file.IsOpen())
        return E_FAIL;
    *fileName = dshowbase::WideToTaskMemory(name.c_str());
    if (!*fileName)
        return E_OUTOFMEMORY;
    return typeOut ? CopyMediaType(typeOut, &type) : S_OK;
}

GUID SniffStreamSubtype(const BYTE* bytes, size_t length)
{
    auto at = [&](size_t offset, const char* text)
    {
        const size_t size = std::strlen(text);
        return length >= offset + size && std::memcmp(bytes + offset, text, size) == 0;
    };
    if (at(0, "RIFF") && (at(8, "AVI ") || at(8, "AVIX")))
        return MEDIASUBTYPE_Avi;
    if (at(0, "RIFF") && at(8, "WAVE"))
        return MEDIASUBTYPE_WAVE;
    if (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC")))
        return MEDIASUBTYPE_AIFF;
    if (at(0, ".snd"))
        return MEDIASUBTYPE_AU;
    if (at(0, "OggS"))
        return MEDIASUBTYPE_Ogg;
    static const BYTE kAsf[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11};
    if (length >= sizeof(kAsf) && std::memcmp(bytes, kAsf, sizeof(kAsf)) == 0)
        return MEDIASUBTYPE_Asf;
    if (length >= 5 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1)
    {
        if (bytes[3] == 0xBA)
            return (bytes[4] & 0xC0) == 0x40 ? MEDIASUBTYPE_MPEG2_PROGRAM : MEDIASUBTYPE_MPEG1System;
        if (bytes[3] == 0xB3)
            return MEDIASUBTYPE_MPEG1Video;
    }
    if (length > 188 && bytes[0] == 0x47 && bytes[188] == 0x47)
        return MEDIASUBTYPE_MPEG2_TRANSPORT;
    if (length >= 3 && bytes[0] == 0x1F && bytes[1] == 0x07 && bytes[2] == 0x00)
        return MEDIASUBTYPE_dvsd;
    for (const char* box : {"moov", "mdat", "ftyp", "wide", "free", "skip", "pnot"})
        if (at(4, box))
            return MEDIASUBTYPE_QTMovie;
    if (length >= 2 && bytes[0] == 0x0B && bytes[1] == 0x77)
        return MEDIASUBTYPE_DOLBY_AC3;
    if (at(0, "ID3") || (length >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0))
        return MEDIASUBTYPE_MPEG1Audio;
    return GUID_NULL;
}
