#pragma once

// IFileSinkFilter2 as the writers of files answer it: the file name and media type, which may change only
// while the filter is stopped, and the mode. Every file is written anew and replaces its target when
// complete, so both modes give one result. A base of the filter, which gives the IUnknown. Internal to the
// library.

#include "dshow/base/BaseFilter.h"
#include "dshow/Interfaces.h"

#include <string>

class CFileSink : public IFileSinkFilter2
{
public:
    STDMETHODIMP SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) override;
    // The name in task memory; the type copied when asked for.
    STDMETHODIMP GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) override;
    STDMETHODIMP SetMode(DWORD flags) override;
    STDMETHODIMP GetMode(DWORD* flags) override;

protected:
    CFileSink(CBaseFilter* filter, CCritSec* lock) : mFilter(filter), mLock(lock) {}
    ~CFileSink();

    // UTF-8; under the filter lock.
    const std::string& Path() const { return mPath; }

private:
    CBaseFilter* mFilter;
    CCritSec* mLock;
    std::string mPath;
    AM_MEDIA_TYPE mType{};
    DWORD mMode = 0;
};
