#include "dshow/writers/ReplacingFile.h"

#include "com/ComError.h"
#include "win32/Error.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CReplacingFile::~CReplacingFile()
{
    Abandon();
}

HRESULT CReplacingFile::FromErrno(int error)
{
    switch (error)
    {
        case ENOSPC:
            return STG_E_MEDIUMFULL;
        case ENOENT:
        case ENOTDIR:
            return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
        case EACCES:
        case EPERM:
        case EROFS:
            return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
        default:
            return HRESULT_FROM_WIN32(ERROR_GEN_FAILURE);
    }
}

HRESULT CReplacingFile::Open(const std::string& target)
{
    static std::atomic<unsigned> sCounter{0};
    Abandon();
    mEnd = 0;
    mTarget = target;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty())
        return E_INVALIDARG;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        mTemporary =
            folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(++sCounter) + ".part";
        mFile = ::open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mFile >= 0)
            return S_OK;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    mTemporary.clear();
    return FromErrno(error);
}

HRESULT CReplacingFile::WriteAt(LONGLONG position, const BYTE* data, LONG length)
{
    if (mFile < 0)
        return E_UNEXPECTED;
    if (position < 0 || length < 0)
        return E_INVALIDARG;
    for (LONG done = 0; done < length;)
    {
        ssize_t wrote = ::pwrite(mFile, data + done, size_t(length - done), off_t(position + done));
        if (wrote < 0)
        {
            if (errno == EINTR)
                continue;
            return FromErrno(errno);
        }
        done += LONG(wrote);
    }
    mEnd = std::max(mEnd, position + length);
    return S_OK;
}

HRESULT CReplacingFile::Finish()
{
    if (mFile < 0)
        return E_UNEXPECTED;
    const bool flushed = ::fsync(mFile) == 0;
    const int flushError = errno;
    const bool closed = ::close(mFile) == 0;
    const int closeError = errno;
    mFile = -1;
    HRESULT hr = !flushed ? FromErrno(flushError) : !closed ? FromErrno(closeError) : S_OK;
    if (SUCCEEDED(hr) && ::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
        hr = FromErrno(errno);
    if (FAILED(hr))
    {
        Abandon();
        return hr;
    }
    mTemporary.clear();
    return S_OK;
}

void CReplacingFile::Abandon()
{
    if (mFile >= 0)
        ::close(mFile);
    mFile = -1;
    if (!mTemporary.empty())
        ::unlink(mTemporary.c_str());
    mTemporary.clear();
}
