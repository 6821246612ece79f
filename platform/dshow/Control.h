#pragma once

// The automation interfaces of the filter graph manager with their published method order: control,
// events, position, and the audio and video interfaces that the graph forwards to its renderers.

#include "com/Dispatch.h"
#include "com/OleAuto.h"
#include "dshow/Interfaces.h"
#include "dshow/MediaTypes.h"

typedef LONG OAFilterState; // State_Stopped, State_Paused, State_Running
typedef LONG_PTR OAHWND;
typedef LONG_PTR OAEVENT;

DEFINE_GUID(IID_IMediaControl, 0x56A868B1, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IMediaPosition, 0x56A868B2, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IBasicAudio, 0x56A868B3, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IVideoWindow, 0x56A868B4, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IBasicVideo, 0x56A868B5, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IMediaEvent, 0x56A868B6, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);
DEFINE_GUID(IID_IMediaEventEx, 0x56A868C0, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);

struct IMediaControl : public IDispatch
{
    STDMETHOD(Run)() PURE;
    STDMETHOD(Pause)() PURE;
    STDMETHOD(Stop)() PURE;
    // VFW_S_STATE_INTERMEDIATE while a transition has not completed within the time given.
    STDMETHOD(GetState)(LONG milliseconds, OAFilterState* state) PURE;
    STDMETHOD(RenderFile)(BSTR file) PURE;
    STDMETHOD(AddSourceFilter)(BSTR file, IDispatch** filter) PURE;
    STDMETHOD(get_FilterCollection)(IDispatch** collection) PURE;
    STDMETHOD(get_RegFilterCollection)(IDispatch** collection) PURE;
    STDMETHOD(StopWhenReady)() PURE;
};

struct IMediaEvent : public IDispatch
{
    // A manual-reset event (a win32 event handle) that is set while events are queued.
    STDMETHOD(GetEventHandle)(OAEVENT* event) PURE;
    // E_ABORT when no event arrived within the time given.
    STDMETHOD(GetEvent)(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG milliseconds) PURE;
    STDMETHOD(WaitForCompletion)(LONG milliseconds, LONG* code) PURE;
    STDMETHOD(CancelDefaultHandling)(LONG code) PURE;
    STDMETHOD(RestoreDefaultHandling)(LONG code) PURE;
    STDMETHOD(FreeEventParams)(LONG code, LONG_PTR param1, LONG_PTR param2) PURE;
};

struct IMediaEventEx : public IMediaEvent
{
    // Posts message (wParam 0, lParam instance) to the window for every event queued.
    STDMETHOD(SetNotifyWindow)(OAHWND window, LONG message, LONG_PTR instance) PURE;
    STDMETHOD(SetNotifyFlags)(LONG flags) PURE;
    STDMETHOD(GetNotifyFlags)(LONG* flags) PURE;
};

struct IMediaPosition : public IDispatch
{
    STDMETHOD(get_Duration)(REFTIME* length) PURE;
    STDMETHOD(put_CurrentPosition)(REFTIME time) PURE;
    STDMETHOD(get_CurrentPosition)(REFTIME* time) PURE;
    STDMETHOD(get_StopTime)(REFTIME* time) PURE;
    STDMETHOD(put_StopTime)(REFTIME time) PURE;
    STDMETHOD(get_PrerollTime)(REFTIME* time) PURE;
    STDMETHOD(put_PrerollTime)(REFTIME time) PURE;
    STDMETHOD(put_Rate)(double rate) PURE;
    STDMETHOD(get_Rate)(double* rate) PURE;
    STDMETHOD(CanSeekForward)(LONG* canSeek) PURE;
    STDMETHOD(CanSeekBackward)(LONG* canSeek) PURE;
};

struct IBasicAudio : public IDispatch
{
    STDMETHOD(put_Volume)(LONG volume) PURE;
    STDMETHOD(get_Volume)(LONG* volume) PURE;
    STDMETHOD(put_Balance)(LONG balance) PURE;
    STDMETHOD(get_Balance)(LONG* balance) PURE;
};

struct IVideoWindow : public IDispatch
{
    STDMETHOD(put_Caption)(BSTR caption) PURE;
    STDMETHOD(get_Caption)(BSTR* caption) PURE;
    STDMETHOD(put_WindowStyle)(LONG style) PURE;
    STDMETHOD(get_WindowStyle)(LONG* style) PURE;
    STDMETHOD(put_WindowStyleEx)(LONG style) PURE;
    STDMETHOD(get_WindowStyleEx)(LONG* style) PURE;
    STDMETHOD(put_AutoShow)(LONG autoShow) PURE;
    STDMETHOD(get_AutoShow)(LONG* autoShow) PURE;
    STDMETHOD(put_WindowState)(LONG state) PURE;
    STDMETHOD(get_WindowState)(LONG* state) PURE;
    STDMETHOD(put_BackgroundPalette)(LONG backgroundPalette) PURE;
    STDMETHOD(get_BackgroundPalette)(LONG* backgroundPalette) PURE;
    STDMETHOD(put_Visible)(LONG visible) PURE;
    STDMETHOD(get_Visible)(LONG* visible) PURE;
    STDMETHOD(put_Left)(LONG left) PURE;
    STDMETHOD(get_Left)(LONG* left) PURE;
    STDMETHOD(put_Width)(LONG width) PURE;
    STDMETHOD(get_Width)(LONG* width) PURE;
    STDMETHOD(put_Top)(LONG top) PURE;
    STDMETHOD(get_Top)(LONG* top) PURE;
    STDMETHOD(put_Height)(LONG height) PURE;
    STDMETHOD(get_Height)(LONG* height) PURE;
    STDMETHOD(put_Owner)(OAHWND owner) PURE;
    STDMETHOD(get_Owner)(OAHWND* owner) PURE;
    STDMETHOD(put_MessageDrain)(OAHWND drain) PURE;
    STDMETHOD(get_MessageDrain)(OAHWND* drain) PURE;
    STDMETHOD(get_BorderColor)(LONG* color) PURE;
    STDMETHOD(put_BorderColor)(LONG color) PURE;
    STDMETHOD(get_FullScreenMode)(LONG* fullScreen) PURE;
    STDMETHOD(put_FullScreenMode)(LONG fullScreen) PURE;
    STDMETHOD(SetWindowForeground)(LONG focus) PURE;
    STDMETHOD(NotifyOwnerMessage)(OAHWND window, LONG message, LONG_PTR wParam, LONG_PTR lParam) PURE;
    STDMETHOD(SetWindowPosition)(LONG left, LONG top, LONG width, LONG height) PURE;
    STDMETHOD(GetWindowPosition)(LONG* left, LONG* top, LONG* width, LONG* height) PURE;
    STDMETHOD(GetMinIdealImageSize)(LONG* width, LONG* height) PURE;
    STDMETHOD(GetMaxIdealImageSize)(LONG* width, LONG* height) PURE;
    STDMETHOD(GetRestorePosition)(LONG* left, LONG* top, LONG* width, LONG* height) PURE;
    STDMETHOD(HideCursor)(LONG hide) PURE;
    STDMETHOD(IsCursorHidden)(LONG* hidden) PURE;
};

struct IBasicVideo : public IDispatch
{
    STDMETHOD(get_AvgTimePerFrame)(REFTIME* time) PURE;
    STDMETHOD(get_BitRate)(LONG* rate) PURE;
    STDMETHOD(get_BitErrorRate)(LONG* rate) PURE;
    STDMETHOD(get_VideoWidth)(LONG* width) PURE;
    STDMETHOD(get_VideoHeight)(LONG* height) PURE;
    STDMETHOD(put_SourceLeft)(LONG left) PURE;
    STDMETHOD(get_SourceLeft)(LONG* left) PURE;
    STDMETHOD(put_SourceWidth)(LONG width) PURE;
    STDMETHOD(get_SourceWidth)(LONG* width) PURE;
    STDMETHOD(put_SourceTop)(LONG top) PURE;
    STDMETHOD(get_SourceTop)(LONG* top) PURE;
    STDMETHOD(put_SourceHeight)(LONG height) PURE;
    STDMETHOD(get_SourceHeight)(LONG* height) PURE;
    STDMETHOD(put_DestinationLeft)(LONG left) PURE;
    STDMETHOD(get_DestinationLeft)(LONG* left) PURE;
    STDMETHOD(put_DestinationWidth)(LONG width) PURE;
    STDMETHOD(get_DestinationWidth)(LONG* width) PURE;
    STDMETHOD(put_DestinationTop)(LONG top) PURE;
    STDMETHOD(get_DestinationTop)(LONG* top) PURE;
    STDMETHOD(put_DestinationHeight)(LONG height) PURE;
    STDMETHOD(get_DestinationHeight)(LONG* height) PURE;
    STDMETHOD(SetSourcePosition)(LONG left, LONG top, LONG width, LONG height) PURE;
    STDMETHOD(GetSourcePosition)(LONG* left, LONG* top, LONG* width, LONG* height) PURE;
    STDMETHOD(SetDefaultSourcePosition)() PURE;
    STDMETHOD(SetDestinationPosition)(LONG left, LONG top, LONG width, LONG height) PURE;
    STDMETHOD(GetDestinationPosition)(LONG* left, LONG* top, LONG* width, LONG* height) PURE;
    STDMETHOD(SetDefaultDestinationPosition)() PURE;
    STDMETHOD(GetVideoSize)(LONG* width, LONG* height) PURE;
    STDMETHOD(GetVideoPaletteEntries)(LONG start, LONG count, LONG* retrieved, LONG* palette) PURE;
    STDMETHOD(GetCurrentImage)(LONG* bufferSize, LONG* image) PURE;
    STDMETHOD(IsUsingDefaultSource)() PURE;
    STDMETHOD(IsUsingDefaultDestination)() PURE;
};

DECLARE_INTERFACE_ID(IMediaControl, IID_IMediaControl);
DECLARE_INTERFACE_ID(IMediaEvent, IID_IMediaEvent);
DECLARE_INTERFACE_ID(IMediaEventEx, IID_IMediaEventEx);
DECLARE_INTERFACE_ID(IMediaPosition, IID_IMediaPosition);
DECLARE_INTERFACE_ID(IBasicAudio, IID_IBasicAudio);
DECLARE_INTERFACE_ID(IVideoWindow, IID_IVideoWindow);
DECLARE_INTERFACE_ID(IBasicVideo, IID_IBasicVideo);
