#include "dshow/base/PosPassThru.h"

#include "dshow/base/Seeking.h"
#include "dshow/Guids.h"

CMediaPosition::CMediaPosition(const char* name, LPUNKNOWN outer, HRESULT* result)
    : CUnknown(name, outer, result)
{
}

STDMETHODIMP CMediaPosition::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaPosition)
        return GetInterface(static_cast<IMediaPosition*>(this), object);
    if (iid == IID_IDispatch)
        return GetInterface(static_cast<IDispatch*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CMediaPosition::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP CMediaPosition::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CMediaPosition::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CMediaPosition::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

CPosPassThru::CPosPassThru(const char* name, LPUNKNOWN outer, HRESULT* result, IPin* input)
    : CMediaPosition(name, outer, result), m_pPin(input)
{
    if (!input && result)
        *result = E_POINTER;
}

STDMETHODIMP CPosPassThru::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    return CMediaPosition::NonDelegatingQueryInterface(iid, object);
}

HRESULT CPosPassThru::GetPeerSeeking(IMediaSeeking** seeking)
{
    *seeking = nullptr;
    IPin* connected = nullptr;
    if (FAILED(m_pPin->ConnectedTo(&connected)) || !connected)
        return E_NOTIMPL;
    HRESULT hr = connected->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(seeking));
    connected->Release();
    return FAILED(hr) ? E_NOTIMPL : S_OK;
}

HRESULT CPosPassThru::GetPeerPosition(IMediaPosition** position)
{
    *position = nullptr;
    IPin* connected = nullptr;
    if (FAILED(m_pPin->ConnectedTo(&connected)) || !connected)
        return E_NOTIMPL;
    HRESULT hr = connected->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(position));
    connected->Release();
    return FAILED(hr) ? E_NOTIMPL : S_OK;
}

HRESULT CPosPassThru::GetMediaTime(LONGLONG*, LONGLONG*)
{
    return E_FAIL;
}

// Each IMediaSeeking method asks the upstream interface.
#define PASS_SEEKING(call)                                                                                   \
    IMediaSeeking* seeking = nullptr;                                                                        \
    HRESULT hr = GetPeerSeeking(&seeking);                                                                   \
    if (FAILED(hr))                                                                                          \
        return hr;                                                                                           \
    hr = seeking->call;                                                                                      \
    seeking->Release();                                                                                      \
    return hr

STDMETHODIMP CPosPassThru::GetCapabilities(DWORD* capabilities)
{
    PASS_SEEKING(GetCapabilities(capabilities));
}

STDMETHODIMP CPosPassThru::CheckCapabilities(DWORD* capabilities)
{
    PASS_SEEKING(CheckCapabilities(capabilities));
}

STDMETHODIMP CPosPassThru::IsFormatSupported(const GUID* format)
{
    PASS_SEEKING(IsFormatSupported(format));
}

STDMETHODIMP CPosPassThru::QueryPreferredFormat(GUID* format)
{
    PASS_SEEKING(QueryPreferredFormat(format));
}

STDMETHODIMP CPosPassThru::GetTimeFormat(GUID* format)
{
    PASS_SEEKING(GetTimeFormat(format));
}

STDMETHODIMP CPosPassThru::IsUsingTimeFormat(const GUID* format)
{
    PASS_SEEKING(IsUsingTimeFormat(format));
}

STDMETHODIMP CPosPassThru::SetTimeFormat(const GUID* format)
{
    PASS_SEEKING(SetTimeFormat(format));
}

STDMETHODIMP CPosPassThru::GetDuration(LONGLONG* duration)
{
    PASS_SEEKING(GetDuration(duration));
}

STDMETHODIMP CPosPassThru::GetStopPosition(LONGLONG* stop)
{
    PASS_SEEKING(GetStopPosition(stop));
}

STDMETHODIMP CPosPassThru::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    LONGLONG stop;
    if (GetMediaTime(current, &stop) == S_OK)
        return S_OK;
    PASS_SEEKING(GetCurrentPosition(current));
}

STDMETHODIMP CPosPassThru::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                             const GUID* sourceFormat)
{
    PASS_SEEKING(ConvertTimeFormat(target, targetFormat, source, sourceFormat));
}

STDMETHODIMP CPosPassThru::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                        DWORD stopFlags)
{
    PASS_SEEKING(SetPositions(current, currentFlags, stop, stopFlags));
}

STDMETHODIMP CPosPassThru::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (!current || !stop)
        return E_POINTER;
    IMediaSeeking* seeking = nullptr;
    HRESULT hr = GetPeerSeeking(&seeking);
    if (FAILED(hr))
        return hr;
    hr = seeking->GetPositions(current, stop);
    seeking->Release();
    LONGLONG known, knownStop;
    if (SUCCEEDED(hr) && GetMediaTime(&known, &knownStop) == S_OK)
        *current = known;
    return hr;
}

STDMETHODIMP CPosPassThru::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    PASS_SEEKING(GetAvailable(earliest, latest));
}

STDMETHODIMP CPosPassThru::SetRate(double rate)
{
    if (rate == 0.0)
        return E_INVALIDARG;
    PASS_SEEKING(SetRate(rate));
}

STDMETHODIMP CPosPassThru::GetRate(double* rate)
{
    PASS_SEEKING(GetRate(rate));
}

STDMETHODIMP CPosPassThru::GetPreroll(LONGLONG* preroll)
{
    PASS_SEEKING(GetPreroll(preroll));
}

#undef PASS_SEEKING

// IMediaPosition in seconds through IMediaSeeking; only the preroll is set on upstream's own.
STDMETHODIMP CPosPassThru::get_Duration(REFTIME* length)
{
    return USeeking::GetDuration(this, length);
}

STDMETHODIMP CPosPassThru::put_CurrentPosition(REFTIME time)
{
    return USeeking::SetCurrentPosition(this, time);
}

STDMETHODIMP CPosPassThru::get_CurrentPosition(REFTIME* time)
{
    return USeeking::GetCurrentPosition(this, time);
}

STDMETHODIMP CPosPassThru::get_StopTime(REFTIME* time)
{
    return USeeking::GetStopTime(this, time);
}

STDMETHODIMP CPosPassThru::put_StopTime(REFTIME time)
{
    return USeeking::SetStopTime(this, time);
}

STDMETHODIMP CPosPassThru::get_PrerollTime(REFTIME* time)
{
    return USeeking::GetPreroll(this, time);
}

STDMETHODIMP CPosPassThru::put_PrerollTime(REFTIME time)
{
    IMediaPosition* position = nullptr;
    HRESULT hr = GetPeerPosition(&position);
    if (FAILED(hr))
        return hr;
    hr = position->put_PrerollTime(time);
    position->Release();
    return hr;
}

STDMETHODIMP CPosPassThru::put_Rate(double rate)
{
    return SetRate(rate);
}

STDMETHODIMP CPosPassThru::get_Rate(double* rate)
{
    return GetRate(rate);
}

STDMETHODIMP CPosPassThru::CanSeekForward(LONG* canSeek)
{
    return USeeking::CanSeek(this, AM_SEEKING_CanSeekForwards, canSeek);
}

STDMETHODIMP CPosPassThru::CanSeekBackward(LONG* canSeek)
{
    return USeeking::CanSeek(this, AM_SEEKING_CanSeekBackwards, canSeek);
}

CRendererPosPassThru::CRendererPosPassThru(const char* name, LPUNKNOWN outer, HRESULT* result, IPin* input)
    : CPosPassThru(name, outer, result, input)
{
}

HRESULT CRendererPosPassThru::RegisterMediaTime(IMediaSample* sample)
{
    REFERENCE_TIME start, stop;
    if (FAILED(sample->GetTime(&start, &stop)))
        return E_FAIL;
    return RegisterMediaTime(start, stop);
}

HRESULT CRendererPosPassThru::RegisterMediaTime(LONGLONG start, LONGLONG stop)
{
    CAutoLock lock(&m_PositionLock);
    m_StartMedia = start;
    m_EndMedia = stop;
    m_bReset = FALSE;
    return S_OK;
}

HRESULT CRendererPosPassThru::ResetMediaTime()
{
    CAutoLock lock(&m_PositionLock);
    m_StartMedia = 0;
    m_EndMedia = 0;
    m_bReset = TRUE;
    return S_OK;
}

void CRendererPosPassThru::SetSegmentStart(LONGLONG start)
{
    CAutoLock lock(&m_PositionLock);
    m_SegmentStart = start;
}

HRESULT CRendererPosPassThru::EOS()
{
    CAutoLock lock(&m_PositionLock);
    if (m_bReset)
        return S_FALSE;
    m_StartMedia = m_EndMedia;
    return S_OK;
}

HRESULT CRendererPosPassThru::GetMediaTime(LONGLONG* start, LONGLONG* stop)
{
    CAutoLock lock(&m_PositionLock);
    if (m_bReset)
        return S_FALSE;
    *start = m_StartMedia + m_SegmentStart;
    *stop = m_EndMedia + m_SegmentStart;
    return S_OK;
}
