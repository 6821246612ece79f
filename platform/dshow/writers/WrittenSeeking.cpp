#include "dshow/writers/WrittenSeeking.h"

#include "dshow/base/Seeking.h"

#include <algorithm>

namespace
{
const DWORD kCapabilities =
    AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
} // namespace

STDMETHODIMP CWrittenSeeking::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = kCapabilities;
    return S_OK;
}

STDMETHODIMP CWrittenSeeking::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    LONGLONG longest = -1;
    for (IPin* pin : UpstreamPins())
    {
        IMediaSeeking* seeking = nullptr;
        LONGLONG length = 0;
        if (SUCCEEDED(pin->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking))))
        {
            if (SUCCEEDED(seeking->GetDuration(&length)))
                longest = std::max(longest, length);
            seeking->Release();
        }
        pin->Release();
    }
    *duration = longest >= 0 ? longest : WrittenTime();
    return S_OK;
}

STDMETHODIMP CWrittenSeeking::GetStopPosition(LONGLONG* stop)
{
    return GetDuration(stop);
}

STDMETHODIMP CWrittenSeeking::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    *current = WrittenTime();
    return S_OK;
}

STDMETHODIMP CWrittenSeeking::SetPositions(LONGLONG*, DWORD, LONGLONG*, DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP CWrittenSeeking::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (!current || !stop)
        return E_POINTER;
    *current = WrittenTime();
    return GetDuration(stop);
}

STDMETHODIMP CWrittenSeeking::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (!earliest || !latest)
        return E_POINTER;
    *earliest = 0;
    *latest = WrittenTime();
    return S_OK;
}

STDMETHODIMP CWrittenSeeking::SetRate(double rate)
{
    return rate == 1.0 ? S_OK : E_NOTIMPL;
}

STDMETHODIMP CWrittenSeeking::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CWrittenSeeking::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}
