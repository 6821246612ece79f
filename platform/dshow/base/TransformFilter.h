#pragma once

// CTransformFilter: one input pin ("XForm In") and one output pin ("XForm Out"), made on first request;
// each input sample becomes one output sample from the output pin's allocator (InitializeOutputSample
// copies times and flags), which Transform fills; S_FALSE from Transform drops the sample. The output pin
// connects only once the input is, and passes seeking upstream.
//
// Locking: the filter lock (m_csFilter) guards state and connections; the streaming lock (m_csReceive)
// is held by Receive and EndOfStream on the upstream's thread. Stop refuses input first, decommits the
// output allocator (so a Receive waiting for a buffer gives up) and then takes the streaming lock, so
// StopStreaming never runs while a sample is in Transform. Flushing takes only the filter lock.

#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/base/PosPassThru.h"

#include <new>

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin
{
public:
    CTransformInputPin(const char* objectName, CTransformFilter* filter, HRESULT* result, LPCWSTR name);

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;

    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    IMemAllocator* PeekAllocator() const { return m_pAllocator; }

protected:
    CTransformFilter* m_pTransformFilter;
};

class CTransformOutputPin : public CBaseOutputPin
{
public:
    CTransformOutputPin(const char* objectName, CTransformFilter* filter, HRESULT* result, LPCWSTR name);
    ~CTransformOutputPin() override;

    DECLARE_IUNKNOWN
    // Adds IMediaSeeking and IMediaPosition, passed upstream.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* receivePin) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;

    // The filter's AlterQuality, else upstream.
    STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;

    IMemAllocator* PeekAllocator() const { return m_pAllocator; }
    IMemInputPin* ConnectedIMemInputPin() const { return m_pInputPin; }

protected:
    CTransformFilter* m_pTransformFilter;
    CPosPassThru* m_pPosition = nullptr;
};

class CTransformFilter : public CBaseFilter
{
public:
    CTransformFilter(const char* name, LPUNKNOWN outer, REFCLSID clsid);
    ~CTransformFilter() override;

    int GetPinCount() override;
    CBasePin* GetPin(int index) override;
    // By name, or "In" and "Out".
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    // What a transform provides.
    virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);
    virtual HRESULT CheckInputType(const CMediaType* type) = 0;
    virtual HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    // The output types by position; VFW_S_NO_MORE_ITEMS past the last.
    virtual HRESULT GetMediaType(int position, CMediaType* type) = 0;

    // Hooks with neutral defaults. StartStreaming runs when a stopped filter pauses, StopStreaming when
    // it stops (under the streaming lock).
    virtual HRESULT StartStreaming();
    virtual HRESULT StopStreaming();
    // S_FALSE passes the notice upstream.
    virtual HRESULT AlterQuality(Quality quality);
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type);
    virtual HRESULT CheckConnect(PIN_DIRECTION direction, IPin* pin);
    virtual HRESULT BreakConnect(PIN_DIRECTION direction);
    virtual HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* receivePin);

    // Streaming, on the upstream's thread with the streaming lock held.
    virtual HRESULT Receive(IMediaSample* sample);
    virtual HRESULT EndOfStream();
    // Flushing and segments, passed downstream.
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();
    virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // A sample of the output allocator with the input's times, flags and media times.
    HRESULT InitializeOutputSample(IMediaSample* in, IMediaSample** out);

    CTransformInputPin* InputPin() const { return m_pInput; }
    CTransformOutputPin* OutputPin() const { return m_pOutput; }

protected:
    friend class CTransformInputPin;
    friend class CTransformOutputPin;

    // Makes both pins (the subclass's own in CTransInPlaceFilter); FALSE when they cannot be made.
    virtual BOOL CreatePins();
    template <typename TInput, typename TOutput, typename TFilter>
    BOOL CreatePinPair(TFilter* filter, LPCWSTR inputName, LPCWSTR outputName)
    {
        HRESULT hr = S_OK;
        auto* input = new (std::nothrow) TInput("input pin", filter, &hr, inputName);
        auto* output = input && SUCCEEDED(hr) ? new (std::nothrow)
                                                    TOutput("output pin", filter, &hr, outputName)
                                              : nullptr;
        if (!output || FAILED(hr))
        {
            delete input;
            delete output;
            return FALSE;
        }
        m_pInput = input;
        m_pOutput = output;
        return TRUE;
    }

    bool m_bEOSDelivered = false;
    bool m_bSampleSkipped = false;
    bool m_bQualityChanged = false;
    CCritSec m_csFilter;
    CCritSec m_csReceive;
    CTransformInputPin* m_pInput = nullptr;
    CTransformOutputPin* m_pOutput = nullptr;
};
