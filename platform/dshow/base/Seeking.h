#pragma once

// What every implementation of IMediaSeeking and IMediaPosition does alike: capability checks, the one
// time format (media time), and IMediaPosition's seconds over an object's IMediaSeeking.

#include "dshow/Control.h"
#include "dshow/Interfaces.h"

class USeeking
{
public:
    // S_OK when all asked capabilities are there, S_FALSE when some, E_FAIL when none; the asked ones
    // that are there are left in asked.
    static HRESULT CheckCapabilities(DWORD have, DWORD* asked);
    // S_OK for TIME_FORMAT_MEDIA_TIME, S_FALSE for any other.
    static HRESULT IsMediaTime(const GUID* format);
    static HRESULT GetMediaTime(GUID* format);
    // E_INVALIDARG for any format but media time.
    static HRESULT SetMediaTime(const GUID* format);

    static HRESULT GetDuration(IMediaSeeking* seeking, REFTIME* seconds);
    static HRESULT GetCurrentPosition(IMediaSeeking* seeking, REFTIME* seconds);
    static HRESULT SetCurrentPosition(IMediaSeeking* seeking, REFTIME seconds);
    static HRESULT GetStopTime(IMediaSeeking* seeking, REFTIME* seconds);
    static HRESULT SetStopTime(IMediaSeeking* seeking, REFTIME seconds);
    static HRESULT GetPreroll(IMediaSeeking* seeking, REFTIME* seconds);
    // -1 (true) or 0 in canSeek, as the automation interfaces give it.
    static HRESULT CanSeek(IMediaSeeking* seeking, DWORD capability, LONG* canSeek);
};

// IMediaSeeking of an object that seeks in media time only: the time formats, their conversion and the
// check of capabilities against what the object's GetCapabilities says.
class CMediaTimeSeeking : public IMediaSeeking
{
public:
    STDMETHODIMP CheckCapabilities(DWORD* capabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    // E_INVALIDARG for any format but media time (a null format is media time).
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;

protected:
    ~CMediaTimeSeeking() = default;
};
