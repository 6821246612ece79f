#include "dshow/base/BaseFilter.h"

#include "dshow/base/BasePin.h"
#include "dshow/base/WideText.h"
#include "dshow/Events.h"

#include <new>

using namespace dshowbase;

CBaseFilter::CBaseFilter(const char* name, LPUNKNOWN outer, CCritSec* lock, REFCLSID clsid, HRESULT* result)
    : CUnknown(name, outer, result), m_clsid(clsid), m_pLock(lock)
{
}

CBaseFilter::~CBaseFilter()
{
    delete[] m_pName;
    if (m_pClock)
        m_pClock->Release();
}

STDMETHODIMP CBaseFilter::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IBaseFilter)
        return GetInterface(static_cast<IBaseFilter*>(this), object);
    if (iid == IID_IMediaFilter)
        return GetInterface(static_cast<IMediaFilter*>(this), object);
    if (iid == IID_IPersist)
        return GetInterface(static_cast<IPersist*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = m_clsid;
    return NOERROR;
}

STDMETHODIMP CBaseFilter::Stop()
{
    CAutoLock lock(m_pLock);
    HRESULT hr = NOERROR;
    if (m_State != State_Stopped)
    {
        int count = GetPinCount();
        for (int i = 0; i < count; ++i)
        {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected())
            {
                HRESULT pinResult = pin->Inactive();
                if (FAILED(pinResult) && SUCCEEDED(hr))
                    hr = pinResult;
            }
        }
    }
    m_State = State_Stopped;
    return hr;
}

STDMETHODIMP CBaseFilter::Pause()
{
    CAutoLock lock(m_pLock);
    if (m_State == State_Stopped)
    {
        int count = GetPinCount();
        for (int i = 0; i < count; ++i)
        {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected())
            {
                HRESULT hr = pin->Active();
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Paused;
    return NOERROR;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME start)
{
    CAutoLock lock(m_pLock);
    m_tStart = start;
    if (m_State == State_Stopped)
    {
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    if (m_State != State_Running)
    {
        int count = GetPinCount();
        for (int i = 0; i < count; ++i)
        {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected())
            {
                HRESULT hr = pin->Run(start);
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Running;
    return NOERROR;
}

STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    *state = m_State;
    return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* clock)
{
    CAutoLock lock(m_pLock);
    if (clock)
        clock->AddRef();
    if (m_pClock)
        m_pClock->Release();
    m_pClock = clock;
    return NOERROR;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** clock)
{
    if (!clock)
        return E_POINTER;
    CAutoLock lock(m_pLock);
    *clock = m_pClock;
    if (m_pClock)
        m_pClock->AddRef();
    return NOERROR;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** pins)
{
    if (!pins)
        return E_POINTER;
    *pins = new (std::nothrow) CEnumPins(this, nullptr);
    return *pins ? NOERROR : E_OUTOFMEMORY;
}

STDMETHODIMP CBaseFilter::FindPin(LPCWSTR id, IPin** pin)
{
    if (!pin || !id)
        return E_POINTER;
    *pin = nullptr;
    CAutoLock lock(m_pLock);
    int count = GetPinCount();
    for (int i = 0; i < count; ++i)
    {
        CBasePin* candidate = GetPin(i);
        if (candidate && WideEqual(candidate->Name(), id))
        {
            *pin = candidate;
            candidate->AddRef();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* info)
{
    if (!info)
        return E_POINTER;
    WideCopy(info->achName, MAX_FILTER_NAME, m_pName);
    info->pGraph = m_pGraph;
    if (m_pGraph)
        m_pGraph->AddRef();
    return NOERROR;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name)
{
    CAutoLock lock(m_pLock);
    m_pGraph = graph;
    m_pSink = nullptr;
    if (graph)
    {
        IMediaEventSink* sink = nullptr;
        if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink))))
        {
            m_pSink = sink;
            sink->Release(); // the graph outlives its membership
        }
    }
    delete[] m_pName;
    m_pName = name ? WideDuplicate(name) : nullptr;
    return NOERROR;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR*)
{
    return E_NOTIMPL;
}

HRESULT CBaseFilter::StreamTime(CRefTime& streamTime)
{
    if (!m_pClock)
        return VFW_E_NO_CLOCK;
    REFERENCE_TIME now;
    HRESULT hr = m_pClock->GetTime(&now);
    if (FAILED(hr))
        return hr;
    streamTime = now - m_tStart;
    return NOERROR;
}

BOOL CBaseFilter::IsActive()
{
    CAutoLock lock(m_pLock);
    return m_State == State_Paused || m_State == State_Running;
}

BOOL CBaseFilter::IsStopped()
{
    return m_State == State_Stopped;
}

LONG CBaseFilter::GetPinVersion()
{
    return m_PinVersion.load();
}

void CBaseFilter::IncrementPinVersion()
{
    ++m_PinVersion;
}

HRESULT CBaseFilter::NotifyEvent(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    IMediaEventSink* sink = m_pSink;
    if (!sink)
        return E_NOTIMPL;
    if (code == EC_COMPLETE && param2 == 0)
        param2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
    return sink->Notify(code, param1, param2);
}

CEnumPins::CEnumPins(CBaseFilter* filter, const CEnumPins* copyFrom) : mFilter(filter)
{
    mFilter->AddRef();
    mVersion = copyFrom ? copyFrom->mVersion : filter->GetPinVersion();
    mPosition = copyFrom ? copyFrom->mPosition : 0;
}

CEnumPins::~CEnumPins()
{
    mFilter->Release();
}

STDMETHODIMP CEnumPins::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IEnumPins || iid == IID_IUnknown)
        return GetInterface(static_cast<IEnumPins*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CEnumPins::AddRef()
{
    return ULONG(++mReferences);
}

STDMETHODIMP_(ULONG) CEnumPins::Release()
{
    LONG left = --mReferences;
    if (left == 0)
        delete this;
    return ULONG(left);
}

bool CEnumPins::AreWeOutOfSync() const
{
    return mFilter->GetPinVersion() != mVersion;
}

STDMETHODIMP CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched)
{
    if (!pins)
        return E_POINTER;
    if (!fetched && count > 1)
        return E_INVALIDARG;
    if (fetched)
        *fetched = 0;
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG got = 0;
    while (got < count)
    {
        CBasePin* pin = mFilter->GetPin(mPosition);
        if (!pin)
            break;
        ++mPosition;
        pins[got++] = pin;
        pin->AddRef();
    }
    if (fetched)
        *fetched = got;
    return got == count ? S_OK : S_FALSE;
}

STDMETHODIMP CEnumPins::Skip(ULONG count)
{
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    int left = mFilter->GetPinCount() - mPosition;
    if (LONG(count) > left)
        return S_FALSE;
    mPosition += int(count);
    return S_OK;
}

STDMETHODIMP CEnumPins::Reset()
{
    mVersion = mFilter->GetPinVersion();
    mPosition = 0;
    return S_OK;
}

STDMETHODIMP CEnumPins::Clone(IEnumPins** copy)
{
    if (!copy)
        return E_POINTER;
    if (AreWeOutOfSync())
        return VFW_E_ENUM_OUT_OF_SYNC;
    *copy = new (std::nothrow) CEnumPins(mFilter, this);
    return *copy ? S_OK : E_OUTOFMEMORY;
}
