#include "dshow/base/Seeking.h"

HRESULT USeeking::CheckCapabilities(DWORD have, DWORD* asked)
{
    if (!asked)
        return E_POINTER;
    DWORD wanted = *asked;
    *asked &= have;
    if (*asked == wanted)
        return S_OK;
    return *asked ? S_FALSE : E_FAIL;
}

HRESULT USeeking::IsMediaTime(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT USeeking::GetMediaTime(GUID* format)
{
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT USeeking::SetMediaTime(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CMediaTimeSeeking::CheckCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    DWORD have = 0;
    const HRESULT hr = GetCapabilities(&have);
    if (FAILED(hr))
        return hr;
    return USeeking::CheckCapabilities(have, capabilities);
}

STDMETHODIMP CMediaTimeSeeking::IsFormatSupported(const GUID* format)
{
    return USeeking::IsMediaTime(format);
}

STDMETHODIMP CMediaTimeSeeking::QueryPreferredFormat(GUID* format)
{
    return USeeking::GetMediaTime(format);
}

STDMETHODIMP CMediaTimeSeeking::GetTimeFormat(GUID* format)
{
    return USeeking::GetMediaTime(format);
}

STDMETHODIMP CMediaTimeSeeking::IsUsingTimeFormat(const GUID* format)
{
    return USeeking::IsMediaTime(format);
}

STDMETHODIMP CMediaTimeSeeking::SetTimeFormat(const GUID* format)
{
    return USeeking::SetMediaTime(format);
}

STDMETHODIMP CMediaTimeSeeking::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                  const GUID* sourceFormat)
{
    if (!target)
        return E_POINTER;
    if ((targetFormat && *targetFormat != TIME_FORMAT_MEDIA_TIME) ||
        (sourceFormat && *sourceFormat != TIME_FORMAT_MEDIA_TIME))
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}

namespace
{
HRESULT ReadSeconds(IMediaSeeking* seeking, HRESULT (STDMETHODCALLTYPE IMediaSeeking::*read)(LONGLONG*),
                    REFTIME* seconds)
{
    if (!seconds)
        return E_POINTER;
    LONGLONG value;
    HRESULT hr = (seeking->*read)(&value);
    if (SUCCEEDED(hr))
        *seconds = double(value) / UNITS;
    return hr;
}
} // namespace

HRESULT USeeking::GetDuration(IMediaSeeking* seeking, REFTIME* seconds)
{
    return ReadSeconds(seeking, &IMediaSeeking::GetDuration, seconds);
}

HRESULT USeeking::GetCurrentPosition(IMediaSeeking* seeking, REFTIME* seconds)
{
    return ReadSeconds(seeking, &IMediaSeeking::GetCurrentPosition, seconds);
}

HRESULT USeeking::GetStopTime(IMediaSeeking* seeking, REFTIME* seconds)
{
    return ReadSeconds(seeking, &IMediaSeeking::GetStopPosition, seconds);
}

HRESULT USeeking::GetPreroll(IMediaSeeking* seeking, REFTIME* seconds)
{
    return ReadSeconds(seeking, &IMediaSeeking::GetPreroll, seconds);
}

HRESULT USeeking::SetCurrentPosition(IMediaSeeking* seeking, REFTIME seconds)
{
    LONGLONG position = LONGLONG(seconds * UNITS);
    return seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                 AM_SEEKING_NoPositioning);
}

HRESULT USeeking::SetStopTime(IMediaSeeking* seeking, REFTIME seconds)
{
    LONGLONG stop = LONGLONG(seconds * UNITS);
    return seeking->SetPositions(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning);
}

HRESULT USeeking::CanSeek(IMediaSeeking* seeking, DWORD capability, LONG* canSeek)
{
    if (!canSeek)
        return E_POINTER;
    DWORD capabilities = capability;
    HRESULT hr = seeking->CheckCapabilities(&capabilities);
    if (FAILED(hr) && hr != E_FAIL)
        return hr;
    *canSeek = hr == S_OK ? -1 : 0;
    return S_OK;
}
