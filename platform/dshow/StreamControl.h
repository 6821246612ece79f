#pragma once

// Starting and stopping one pin's stream at given times, offered by the pins of capture filters and
// muxes. The graph runtime holds it on the tee's capture pin; no filter of the platform offers it.

#include "dshow/Interfaces.h"

// AM_STREAM_INFO flags.
#define AM_STREAM_INFO_START_DEFINED 0x00000001
#define AM_STREAM_INFO_STOP_DEFINED 0x00000002
#define AM_STREAM_INFO_DISCARDING 0x00000004
#define AM_STREAM_INFO_STOP_SEND_EXTRA 0x00000010

struct AM_STREAM_INFO
{
    REFERENCE_TIME tStart;
    REFERENCE_TIME tStop;
    DWORD dwStartCookie;
    DWORD dwStopCookie;
    DWORD dwFlags;
};

DEFINE_GUID(IID_IAMStreamControl, 0x36B73881, 0xC2C8, 0x11CF, 0x8B, 0x46, 0x00, 0x80, 0x5F, 0x6C, 0xEF, 0x60);

struct IAMStreamControl : public IUnknown
{
    // Null: start at once (or, with MAXLONGLONG, never); the cookie comes back in the stream's events.
    STDMETHOD(StartAt)(const REFERENCE_TIME* start, DWORD cookie) PURE;
    STDMETHOD(StopAt)(const REFERENCE_TIME* stop, BOOL sendExtra, DWORD cookie) PURE;
    STDMETHOD(GetInfo)(AM_STREAM_INFO* info) PURE;
};

DECLARE_INTERFACE_ID(IAMStreamControl, IID_IAMStreamControl);
