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
