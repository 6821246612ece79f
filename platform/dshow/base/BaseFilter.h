#pragma once

// CBaseFilter: a filter's state, clock, graph membership and pin enumeration. State changes run under the
// filter lock (given by the filter): Pause activates the connected pins (output pins commit their
// allocators), Stop deactivates them (allocators decommitted, which wakes threads waiting for buffers);
// Run records the start time, the reference time at which stream time 0 falls.
//
// The graph calls the state changes of its filters from downstream to upstream, so a filter's
// downstream is already stopped (and accepts nothing more) when the filter itself stops.

#include "dshow/base/CritSec.h"
#include "dshow/base/RefTime.h"
#include "dshow/base/Unknown.h"
#include "dshow/Interfaces.h"

class CBasePin;

class CBaseFilter : public CUnknown, public IBaseFilter
{
public:
    CBaseFilter(const char* name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT* result = nullptr);
    ~CBaseFilter() override;

    DECLARE_IUNKNOWN
    // IBaseFilter, IMediaFilter and IPersist.
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP GetClassID(CLSID* clsid) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD milliseconds, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    // The pin whose identifier (its name) is id, with a reference; VFW_E_NOT_FOUND otherwise.
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    // The graph is not referenced (it holds the filter); its event sink is looked up once here.
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* info) override;

    // The stream time now: the clock's time minus the start time. VFW_E_NO_CLOCK without a clock.
    virtual HRESULT StreamTime(CRefTime& streamTime);
    BOOL IsActive();
    BOOL IsStopped();

    virtual int GetPinCount() = 0;
    // Borrowed; null for an index out of range.
    virtual CBasePin* GetPin(int index) = 0;
    // Changes whenever pins come or go, so that pin enumerators notice.
    virtual LONG GetPinVersion();
    void IncrementPinVersion();

    // Posts an event to the graph (EC_COMPLETE carries this filter when no second parameter is given).
    HRESULT NotifyEvent(LONG code, LONG_PTR param1, LONG_PTR param2);

    IFilterGraph* GetFilterGraph() { return m_pGraph; }
    const WCHAR* GetName() const { return m_pName; }
    CCritSec* pStateLock() { return m_pLock; }
    FILTER_STATE State() const { return m_State; }
    IReferenceClock* Clock() const { return m_pClock; }
    CRefTime StartTime() const { return m_tStart; }

protected:
    std::atomic<FILTER_STATE> m_State{State_Stopped};
    IReferenceClock* m_pClock = nullptr; // referenced
    CRefTime m_tStart;
    CLSID m_clsid;
    CCritSec* m_pLock;
    WCHAR* m_pName = nullptr;
    IFilterGraph* m_pGraph = nullptr;   // not referenced: the graph holds the filter
    IMediaEventSink* m_pSink = nullptr; // not referenced, for the same reason
    std::atomic<LONG> m_PinVersion{1};
};

// Enumerates a filter's pins by index; VFW_E_ENUM_OUT_OF_SYNC once the filter's pins changed.
class CEnumPins : public IEnumPins
{
public:
    CEnumPins(CBaseFilter* filter, const CEnumPins* copyFrom);
    virtual ~CEnumPins();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Next(ULONG count, IPin** pins, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumPins** copy) override;

private:
    bool AreWeOutOfSync() const;

    std::atomic<LONG> mReferences{1};
    CBaseFilter* mFilter; // referenced
    int mPosition = 0;
    LONG mVersion;
};
