#include "filters/common/SeekingSourceFilter.h"

CSeekingSourceFilter::CSeekingSourceFilter(const char* name, LPUNKNOWN outer, CLSID clsid, HRESULT* result)
    : CSource(name, outer, clsid, result)
{
}

STDMETHODIMP CSeekingSourceFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CSource::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CSeekingSourceFilter::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    *capabilities = sCapabilities;
    return S_OK;
}

STDMETHODIMP CSeekingSourceFilter::CheckCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    const DWORD asked = *capabilities;
    if ((asked & ~sCapabilities) == 0)
        return S_OK;
    return (asked & sCapabilities) != 0 ? S_FALSE : E_FAIL;
}

STDMETHODIMP CSeekingSourceFilter::IsFormatSupported(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CSeekingSourceFilter::QueryPreferredFormat(GUID* format)
{
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CSeekingSourceFilter::GetTimeFormat(GUID* format)
{
    return QueryPreferredFormat(format);
}

STDMETHODIMP CSeekingSourceFilter::IsUsingTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

STDMETHODIMP CSeekingSourceFilter::SetTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

STDMETHODIMP CSeekingSourceFilter::GetDuration(LONGLONG* duration)
{
    if (!duration)
        return E_POINTER;
    *duration = ToMediaTime(GetDuration());
    return S_OK;
}

STDMETHODIMP CSeekingSourceFilter::GetStopPosition(LONGLONG* stop)
{
    if (!stop)
        return E_POINTER;
    *stop = ToMediaTime(GetStopTime());
    return S_OK;
}

STDMETHODIMP CSeekingSourceFilter::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    *current = ToMediaTime(GetCurrentTime());
    return S_OK;
}

STDMETHODIMP CSeekingSourceFilter::ConvertTimeFormat(LONGLONG* target, const GUID*, LONGLONG, const GUID*)
{
    if (!target)
        return E_POINTER;
    return E_NOTIMPL;
}

STDMETHODIMP CSeekingSourceFilter::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                                DWORD stopFlags)
{
    bool ok = true;
    if (currentFlags & AM_SEEKING_AbsolutePositioning)
    {
        if (!current)
            return E_POINTER;
        if (SetCurrentTime(double(*current) * 1e-7))
            SeekDone();
        else
            ok = false;
    }
    else if (currentFlags & AM_SEEKING_RelativePositioning)
        return current ? E_NOTIMPL : E_POINTER;
    if (stopFlags & AM_SEEKING_AbsolutePositioning)
    {
        if (!stop)
            return E_POINTER;
        if (!SetStopTime(double(*stop) * 1e-7))
            ok = false;
    }
    else if (stopFlags & AM_SEEKING_RelativePositioning)
        return stop ? E_NOTIMPL : E_POINTER;
    return ok ? S_OK : S_FALSE;
}

STDMETHODIMP CSeekingSourceFilter::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (!current || !stop)
        return E_POINTER;
    *current = ToMediaTime(GetCurrentTime());
    *stop = ToMediaTime(GetStopTime());
    return S_OK;
}

STDMETHODIMP CSeekingSourceFilter::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (!earliest || !latest)
        return E_POINTER;
    *earliest = 0;
    *latest = ToMediaTime(GetDuration());
    return S_OK;
}

STDMETHODIMP CSeekingSourceFilter::SetRate(double)
{
    return E_NOTIMPL;
}

STDMETHODIMP CSeekingSourceFilter::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

STDMETHODIMP CSeekingSourceFilter::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    return E_NOTIMPL;
}
