#pragma once

// Pins. CBasePin keeps a pin's connection and media type and runs connection negotiation under the
// filter lock: Connect (on an output pin) tries the receiving pin's types first, then its own, each
// through CheckConnect, CheckMediaType, SetMediaType, the peer's ReceiveConnection and CompleteConnect;
// a failure anywhere undoes the step (BreakConnect) and tries the next type. A pin's references are its
// filter's: a pin held keeps its filter alive.
//
// CBaseOutputPin agrees an allocator with the input pin it connects to (the input's own first, else a
// memory allocator of its own), commits it when the filter pauses and decommits it when the filter stops.
// CBaseInputPin receives samples: Receive refuses them while stopped (VFW_E_WRONG_STATE), flushing
// (S_FALSE) or after a run-time error, and checks a type that a sample carries.

#include "dshow/base/BaseFilter.h"
#include "dshow/base/MediaType.h"
#include "dshow/base/RefTime.h"
#include "dshow/base/Unknown.h"
#include "dshow/Interfaces.h"

class CBasePin : public CUnknown, public IPin, public IQualityControl
{
public:
    CBasePin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR pinName,
             PIN_DIRECTION direction);
    ~CBasePin() override;

    DECLARE_IUNKNOWN
    // IPin and IQualityControl.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;
    // References go to the filter.
    STDMETHODIMP_(ULONG) NonDelegatingAddRef() override;
    STDMETHODIMP_(ULONG) NonDelegatingRelease() override;

    STDMETHODIMP Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
    STDMETHODIMP QueryInternalConnections(IPin** pins, ULONG* count) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override = 0;
    STDMETHODIMP EndFlush() override = 0;
    // Records the segment; pins that pass it on override this.
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override = 0;
    STDMETHODIMP SetSink(IQualityControl* sink) override;

    // Negotiation hooks.
    virtual HRESULT CheckConnect(IPin* pin);
    virtual HRESULT BreakConnect();
    virtual HRESULT CompleteConnect(IPin* receivePin);
    virtual HRESULT CheckMediaType(const CMediaType* type) = 0;
    virtual HRESULT SetMediaType(const CMediaType* type);
    // The type at a position of the pin's preference list; VFW_S_NO_MORE_ITEMS past its end.
    virtual HRESULT GetMediaType(int position, CMediaType* type);
    virtual LONG GetMediaTypeVersion();
    void IncrementTypeVersion();

    // State hooks, called by the filter.
    virtual HRESULT Active();
    virtual HRESULT Inactive();
    virtual HRESULT Run(REFERENCE_TIME start);

    BOOL IsConnected() const { return m_Connected != nullptr; }
    IPin* GetConnected() const { return m_Connected; }
    BOOL IsStopped() const { return m_pFilter->State() == State_Stopped; }
    CMediaType& CurrentMediaType() { return m_mt; }
    const WCHAR* Name() const { return m_pName; }
    PIN_DIRECTION Direction() const { return m_dir; }
    REFERENCE_TIME CurrentStartTime() const { return m_tStart; }
    REFERENCE_TIME CurrentStopTime() const { return m_tStop; }
    double CurrentRate() const { return m_dRate; }

    HRESULT DisconnectInternal();

protected:
    virtual HRESULT AgreeMediaType(IPin* receivePin, const CMediaType* type);
    HRESULT AttemptConnection(IPin* receivePin, const CMediaType* type);
    HRESULT TryMediaTypes(IPin* receivePin, const CMediaType* type, IEnumMediaTypes* types);

    WCHAR* m_pName = nullptr;
    IPin* m_Connected = nullptr; // referenced
    PIN_DIRECTION m_dir;
    CCritSec* m_pLock;
    std::atomic<bool> m_bRunTimeError{false};
    bool m_bCanReconnectWhenActive = false;
    bool m_bTryMyTypesFirst = false;
    CBaseFilter* m_pFilter;
    IQualityControl* m_pQSink = nullptr; // not referenced
    std::atomic<LONG> m_TypeVersion{1};
    CMediaType m_mt;
    CRefTime m_tStart;
    CRefTime m_tStop = MAX_REFERENCE_TIME;
    double m_dRate = 1.0;
};

// Enumerates a pin's preferred types (GetMediaType by position).
class CEnumMediaTypes : public IEnumMediaTypes
{
public:
    CEnumMediaTypes(CBasePin* pin, const CEnumMediaTypes* copyFrom);
    virtual ~CEnumMediaTypes();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumMediaTypes** copy) override;

private:
    std::atomic<LONG> mReferences{1};
    CBasePin* mPin; // referenced
    int mPosition = 0;
    LONG mVersion;
};

class CBaseOutputPin : public CBasePin
{
public:
    CBaseOutputPin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                   LPCWSTR pinName);

    // Needs an IMemInputPin on the peer.
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    // Agrees the allocator.
    HRESULT CompleteConnect(IPin* receivePin) override;

    virtual HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator);
    // The buffer count and size on the allocator the input offered (or ours).
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    virtual HRESULT InitAllocator(IMemAllocator** allocator);

    virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                      DWORD flags);
    virtual HRESULT Deliver(IMediaSample* sample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // Commit and decommit the allocator.
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Output pins receive none of these.
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    IMemAllocator* Allocator() const { return m_pAllocator; }

protected:
    IMemAllocator* m_pAllocator = nullptr; // referenced
    IMemInputPin* m_pInputPin = nullptr;   // referenced
};

class CBaseInputPin : public CBasePin, public IMemInputPin
{
public:
    CBaseInputPin(const char* objectName, CBaseFilter* filter, CCritSec* lock, HRESULT* result,
                  LPCWSTR pinName);
    ~CBaseInputPin() override;

    DECLARE_IUNKNOWN
    // Adds IMemInputPin.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // A memory allocator of the pin's own, made on first request.
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    // The checks every Receive makes; the sample's properties are in m_SampleProps after it.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override;

    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;

    HRESULT BreakConnect() override;
    // Ends flushing and run-time errors, and decommits the pin's allocator.
    HRESULT Inactive() override;

    // S_OK when samples may be received; why not otherwise.
    virtual HRESULT CheckStreaming();
    BOOL IsReadOnly() const { return m_bReadOnly; }
    BOOL IsFlushing() const { return m_bFlushing; }
    const AM_SAMPLE2_PROPERTIES* SampleProps() const { return &m_SampleProps; }

protected:
    void RefuseTypeChange();

    IMemAllocator* m_pAllocator = nullptr; // referenced
    std::atomic<BOOL> m_bReadOnly{FALSE};
    std::atomic<BOOL> m_bFlushing{FALSE};
    AM_SAMPLE2_PROPERTIES m_SampleProps{};
};
