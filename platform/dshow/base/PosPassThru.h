#pragma once

// Seeking passed upstream. CPosPassThru answers IMediaSeeking and IMediaPosition for a filter (or an
// output pin) by asking the pin connected to the given input pin; it is aggregated into its owner.
// CRendererPosPassThru also remembers the stream time of the sample being rendered, which it reports as
// the current position (plus the start of the segment) while it knows one.

#include "dshow/base/CritSec.h"
#include "dshow/base/Unknown.h"
#include "dshow/Control.h"
#include "dshow/Interfaces.h"

// IMediaPosition with its automation methods answered (no type information).
class CMediaPosition : public IMediaPosition, public CUnknown
{
public:
    CMediaPosition(const char* name, LPUNKNOWN outer, HRESULT* result = nullptr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;
};

class CPosPassThru : public IMediaSeeking, public CMediaPosition
{
public:
    CPosPassThru(const char* name, LPUNKNOWN outer, HRESULT* result, IPin* input);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                              DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    STDMETHODIMP get_Duration(REFTIME* length) override;
    STDMETHODIMP put_CurrentPosition(REFTIME time) override;
    STDMETHODIMP get_CurrentPosition(REFTIME* time) override;
    STDMETHODIMP get_StopTime(REFTIME* time) override;
    STDMETHODIMP put_StopTime(REFTIME time) override;
    STDMETHODIMP get_PrerollTime(REFTIME* time) override;
    STDMETHODIMP put_PrerollTime(REFTIME time) override;
    STDMETHODIMP put_Rate(double rate) override;
    STDMETHODIMP get_Rate(double* rate) override;
    STDMETHODIMP CanSeekForward(LONG* canSeek) override;
    STDMETHODIMP CanSeekBackward(LONG* canSeek) override;

    // The current position when the filter knows a better one than upstream (S_FALSE: ask upstream).
    virtual HRESULT GetMediaTime(LONGLONG* start, LONGLONG* stop);

protected:
    // The upstream seeking interface, referenced; E_NOTIMPL without a connection or the interface.
    HRESULT GetPeerSeeking(IMediaSeeking** seeking);
    HRESULT GetPeerPosition(IMediaPosition** position);

    IPin* m_pPin; // the input pin, not referenced (it belongs to the owner)
};

class CRendererPosPassThru : public CPosPassThru
{
public:
    CRendererPosPassThru(const char* name, LPUNKNOWN outer, HRESULT* result, IPin* input);

    // The times of the sample being rendered (stream times); the segment start is added when reporting.
    HRESULT RegisterMediaTime(IMediaSample* sample);
    HRESULT RegisterMediaTime(LONGLONG start, LONGLONG stop);
    HRESULT ResetMediaTime();
    void SetSegmentStart(LONGLONG start);
    // The end of the stream: the position is the last sample's stop.
    HRESULT EOS();

    HRESULT GetMediaTime(LONGLONG* start, LONGLONG* stop) override;

private:
    CCritSec m_PositionLock;
    LONGLONG m_StartMedia = 0;
    LONGLONG m_EndMedia = 0;
    LONGLONG m_SegmentStart = 0;
    BOOL m_bReset = TRUE;
};
