#pragma once

// A source filter that answers IMediaSeeking in media time on top of a few positions in seconds that the
// subclass gives. Seeking calls come from the graph on the application thread; a subclass whose pins read
// the same state on their streaming threads takes their locks around it.

#include "dshow/base/Source.h"

class CSeekingSourceFilter : public CSource, public IMediaSeeking
{
public:
    CSeekingSourceFilter(const char* name, LPUNKNOWN outer, CLSID clsid, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Positions in seconds.
    virtual double GetDuration() = 0;
    virtual double GetCurrentTime() = 0;
    virtual double GetStopTime() = 0;
    virtual bool SetCurrentTime(double seconds) = 0;
    virtual bool SetStopTime(double seconds) = 0;
    // After a successful SetCurrentTime.
    virtual void SeekDone() {}

    // IMediaSeeking, in 100 ns units.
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

    // Absolute seeking, both directions, current and stop positions and the duration.
    static const DWORD sCapabilities = 63;
    // Seconds to 100 ns units, rounded.
    static LONGLONG ToMediaTime(double seconds) { return LONGLONG(seconds * 10000000.0 + 0.5); }
};
