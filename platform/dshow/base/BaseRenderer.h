#pragma once

// CBaseRenderer: a filter with one input pin ("In") that presents samples at their stream time on the
// graph's clock. While paused it holds the first sample it receives (the transition to paused completes
// then, or at the end of the stream; GetState answers VFW_S_STATE_INTERMEDIATE until it does); while
// running it waits for each sample's start time (no clock, or a sample without times, presents at once).
// End of stream is reported to the graph as EC_COMPLETE once the graph runs and the last sample is out.
//
// Locking: the interface lock guards the filter's state and connection; the renderer lock guards the
// sample being presented. Receive waits with neither held, so Stop, Pause and flushing always get through;
// Stop and BeginFlush release the waiting sample and wait until Receive has let it go. DoRenderSample
// therefore must not take the interface lock, nor wait for the UI thread (post to it instead).

#include "dshow/base/AMEvent.h"
#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/base/PosPassThru.h"

#include <condition_variable>

class CBaseRenderer;

class CRendererInputPin : public CBaseInputPin
{
public:
    CRendererInputPin(CBaseRenderer* renderer, HRESULT* result, LPCWSTR name);

    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    IMemAllocator* Allocator() const { return m_pAllocator; }

protected:
    CBaseRenderer* m_pRenderer;
};

class CBaseRenderer : public CBaseFilter
{
public:
    CBaseRenderer(REFCLSID clsid, const char* name, LPUNKNOWN outer, HRESULT* result);
    ~CBaseRenderer() override;

    // Adds IMediaSeeking and IMediaPosition (passed upstream, with the presented sample's time).
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD milliseconds, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;

    // What a renderer provides.
    virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
    virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;

    // Hooks with neutral defaults.
    virtual HRESULT SetMediaType(const CMediaType* type);
    virtual HRESULT CompleteConnect(IPin* receivePin);
    virtual HRESULT BreakConnect();
    // A sample arrived while paused (a video renderer shows it).
    virtual void OnReceiveFirstSample(IMediaSample* sample);
    // Streaming begins when a stopped renderer pauses and ends when it stops.
    virtual HRESULT OnStartStreaming();
    virtual HRESULT OnStopStreaming();
    virtual void OnRenderStart(IMediaSample* sample);
    virtual void OnRenderEnd(IMediaSample* sample);
    // The stream times at which to present; a failure presents the sample at once.
    virtual HRESULT GetSampleTimes(IMediaSample* sample, REFERENCE_TIME* start, REFERENCE_TIME* stop);
    // A new segment began (after a seek); the pin has recorded it.
    virtual void OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // The pin's calls.
    virtual HRESULT Receive(IMediaSample* sample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();

    BOOL HaveCurrentSample();
    BOOL IsEndOfStream() { return m_bEOS; }
    BOOL IsStreaming() { return m_bStreaming; }
    CRendererInputPin* InputPin() { return m_pInputPin; }

    CCritSec m_InterfaceLock;
    CCritSec m_RendererLock;

protected:
    friend class CRendererInputPin;

    // The transition to paused completes (Ready) or waits for a sample (NotReady).
    void Ready() { m_evComplete.Set(); }
    void NotReady() { m_evComplete.Reset(); }
    BOOL CheckReady() { return m_evComplete.Check(); }
    // EC_COMPLETE once per run; with the renderer lock held.
    HRESULT SendEndOfStream();
    // With the renderer lock held.
    void CancelNotification();
    void SignalThread() { m_ThreadSignal.Set(); }
    // Releases the waiting sample and waits until Receive has let it go; with the renderer lock held once.
    void AbortReceive(std::unique_lock<CCritSec>& rendererLock);

    CRendererInputPin* m_pInputPin = nullptr;
    CRendererPosPassThru* m_pPosition = nullptr;
    CAMEvent m_evComplete{TRUE};
    CAMEvent m_RenderEvent;  // the clock's advise
    CAMEvent m_ThreadSignal; // the state changed: Receive looks again

    // Under the renderer lock.
    IMediaSample* m_pMediaSample = nullptr;
    bool m_bInReceive = false;
    bool m_bAbort = false;
    std::atomic<BOOL> m_bEOS{FALSE};
    bool m_bEOSDelivered = false;
    std::atomic<BOOL> m_bStreaming{FALSE};
    DWORD_PTR m_dwAdvise = 0;
    std::condition_variable_any m_ReceiveLeft;
};
