#pragma once

// The filter graph manager (CLSID_FilterGraph). Internal to the library.
//
// State changes go to the filters from downstream to upstream (renderers first). Pause from stopped picks
// the clock when the application set none: the first filter (downstream first) that is a clock, else the
// system clock; SetSyncSource(null) leaves the graph without one, and samples flow as fast as the
// filters deliver. Run starts stream time 0 at the clock's time a little ahead, or resumes it where Pause
// left it.
//
// Events from the filters (any thread) queue under a lock of their own, never the graph's, so a
// streaming thread reporting an event never waits for a state change. EC_COMPLETE reaches the
// application once every renderer has sent it; a renderer here is a filter that says so
// (IAMFilterMiscFlags) or one with a connected input pin and no output pins (file writers too).
//
// Seeking asks the renderers, which pass it upstream to the sources. A seek of a running graph pauses it,
// seeks (the sources flush and start a new segment) and runs it again from stream time 0 at the new
// position; a stopped graph remembers where it stopped and starts from there.

#include "dshow/base/CritSec.h"
#include "dshow/base/Seeking.h"
#include "dshow/base/Unknown.h"
#include "dshow/Control.h"
#include "dshow/Interfaces.h"
#include "dshow/RendererForward.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CFilterGraph : public CUnknown,
                     public IGraphBuilder,
                     public IMediaControl,
                     public IMediaEventEx,
                     public IMediaEventSink,
                     public CMediaTimeSeeking,
                     public IMediaPosition,
                     public IMediaFilter,
                     private IRendererFinder
{
public:
    CFilterGraph(LPUNKNOWN outer, HRESULT* result);
    ~CFilterGraph() override;

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // IDispatch (no type information).
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    // IFilterGraph. Names are made unique with " 0001", " 0002", ... (VFW_S_DUPLICATE_NAME). Filters leave
    // (disconnected on both sides) and connections change only while the graph is stopped.
    STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) override;
    STDMETHODIMP RemoveFilter(IBaseFilter* filter) override;
    STDMETHODIMP EnumFilters(IEnumFilters** filters) override;
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;
    STDMETHODIMP ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP Reconnect(IPin* pin) override;
    STDMETHODIMP Disconnect(IPin* pin) override;
    STDMETHODIMP SetDefaultSyncSource() override;

    // IGraphBuilder: no intelligent connection; Connect is ConnectDirect.
    STDMETHODIMP Connect(IPin* output, IPin* input) override;
    STDMETHODIMP Render(IPin* output) override;
    STDMETHODIMP RenderFile(LPCWSTR file, LPCWSTR playList) override;
    // The async file source loaded with the file, added under the name (the file's when none).
    STDMETHODIMP AddSourceFilter(LPCWSTR file, LPCWSTR name, IBaseFilter** filter) override;
    STDMETHODIMP SetLogFile(DWORD_PTR file) override;
    STDMETHODIMP Abort() override;
    STDMETHODIMP ShouldOperationContinue() override;

    // IMediaControl (and IMediaFilter's Stop and Pause).
    STDMETHODIMP Run() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP GetState(LONG milliseconds, OAFilterState* state) override;
    STDMETHODIMP RenderFile(BSTR file) override;
    STDMETHODIMP AddSourceFilter(BSTR file, IDispatch** filter) override;
    STDMETHODIMP get_FilterCollection(IDispatch** collection) override;
    STDMETHODIMP get_RegFilterCollection(IDispatch** collection) override;
    STDMETHODIMP StopWhenReady() override;

    // IMediaEventEx.
    STDMETHODIMP GetEventHandle(OAEVENT* event) override;
    STDMETHODIMP GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG milliseconds) override;
    STDMETHODIMP WaitForCompletion(LONG milliseconds, LONG* code) override;
    STDMETHODIMP CancelDefaultHandling(LONG code) override;
    STDMETHODIMP RestoreDefaultHandling(LONG code) override;
    STDMETHODIMP FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) override;
    STDMETHODIMP SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) override;
    STDMETHODIMP SetNotifyFlags(LONG flags) override;
    STDMETHODIMP GetNotifyFlags(LONG* flags) override;

    // IMediaEventSink.
    STDMETHODIMP Notify(LONG code, LONG_PTR param1, LONG_PTR param2) override;

    // IMediaSeeking, in media time.
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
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

    // IMediaPosition, in seconds, through IMediaSeeking.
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

    // IMediaFilter (IPersist too).
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD milliseconds, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

private:
    struct SFilter
    {
        IBaseFilter* filter; // referenced
        std::u16string name;
    };
    struct SEvent
    {
        LONG code;
        LONG_PTR param1;
        LONG_PTR param2;
    };

    HRESULT FindRendererInterface(REFIID iid, void** object) override;
    IUnknown* ForwardOwner() override { return GetOwner(); }

    // With the graph lock held.
    bool Contains(IBaseFilter* filter) const;
    bool ContainsPinOf(IPin* pin) const;
    // The filters downstream first (referenced; the caller releases them).
    std::vector<IBaseFilter*> SortedFilters();
    std::vector<IBaseFilter*> Renderers();
    std::vector<IMediaSeeking*> SeekingRenderers();
    HRESULT PauseFilters();
    HRESULT RunFilters(REFERENCE_TIME start);
    HRESULT StopFilters();
    HRESULT ChooseDefaultClock();
    void SetClock(IReferenceClock* clock);
    REFERENCE_TIME ClockTime();
    // The stream position now, in media time.
    LONGLONG CurrentPosition();
    HRESULT SeekRenderers(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags);
    // The largest answer of the renderers to one of IMediaSeeking's readers.
    HRESULT LargestOfRenderers(HRESULT (STDMETHODCALLTYPE IMediaSeeking::*read)(LONGLONG*), LONGLONG* value);
    void RemoveAll();

    // Events, under the event lock.
    void QueueEvent(LONG code, LONG_PTR param1, LONG_PTR param2);
    void ResetCompletion(int renderers);

    CCritSec mGraphLock;
    std::vector<SFilter> mFilters;
    LONG mVersion = 0;
    FILTER_STATE mState = State_Stopped;
    IReferenceClock* mClock = nullptr; // referenced
    bool mClockChosen = false;         // by the application, or the default picked
    bool mUserClock = false;
    REFERENCE_TIME mStartTime = 0;    // the clock's time at stream time 0, while running
    REFERENCE_TIME mPausedStream = 0; // the stream time at which the graph paused
    LONGLONG mSegmentStart = 0;       // the media position at stream time 0
    LONGLONG mStoppedPosition = 0;    // where the graph stopped
    bool mStoppedPositionPending = false;

    std::mutex mEventLock;
    std::condition_variable mEventArrived;
    std::deque<SEvent> mEvents;
    HANDLE mEventHandle = nullptr; // manual-reset, set while events are queued
    HWND mNotifyWindow = nullptr;
    UINT mNotifyMessage = 0;
    LONG_PTR mNotifyInstance = 0;
    LONG mNotifyFlags = 0;
    std::set<LONG> mNoDefaultHandling;
    int mRenderers = 0; // renderers counted when the graph left the stopped state
    std::set<LONG_PTR> mCompletedRenderers;
    bool mCompleted = false; // the graph's EC_COMPLETE is out
    bool mRunning = false;   // the event side's view of the state

    CVideoWindowForward mVideoWindow{this};
    CBasicVideoForward mBasicVideo{this};
    CBasicAudioForward mBasicAudio{this};
};
