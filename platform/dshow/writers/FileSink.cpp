#include "dshow/writers/FileSink.h"

#include "com/TaskMemory.h"
#include "dshow/base/WideText.h"

CFileSink::~CFileSink()
{
    FreeMediaType(mType);
}

STDMETHODIMP CFileSink::SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE* type)
{
    if (!fileName)
        return E_POINTER;
    CAutoLock lock(mLock);
    if (!mFilter->IsStopped())
        return VFW_E_NOT_STOPPED;
    std::string path = dshowbase::Narrow(fileName);
    if (path.empty())
        return E_INVALIDARG;
    AM_MEDIA_TYPE copy{};
    if (type && FAILED(CopyMediaType(&copy, type)))
        return E_OUTOFMEMORY;
    FreeMediaType(mType);
    mType = copy;
    mPath = std::move(path);
    return S_OK;
}

STDMETHODIMP CFileSink::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type)
{
    if (!fileName)
        return E_POINTER;
    CAutoLock lock(mLock);
    *fileName = nullptr;
    if (mPath.empty())
        return E_FAIL;
    *fileName = dshowbase::WideToTaskMemory(dshowbase::Widen(mPath.c_str()).c_str());
    if (!*fileName)
        return E_OUTOFMEMORY;
    if (type && FAILED(CopyMediaType(type, &mType)))
    {
        CoTaskMemFree(*fileName);
        *fileName = nullptr;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

STDMETHODIMP CFileSink::SetMode(DWORD flags)
{
    if (flags & ~DWORD(AM_FILE_OVERWRITE))
        return E_INVALIDARG;
    CAutoLock lock(mLock);
    mMode = flags;
    return S_OK;
}

STDMETHODIMP CFileSink::GetMode(DWORD* flags)
{
    if (!flags)
        return E_POINTER;
    CAutoLock lock(mLock);
    *flags = mMode;
    return S_OK;
}
