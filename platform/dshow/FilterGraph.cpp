#include "dshow/FilterGraph.h"

#include "com/ClassRegistry.h"
#include "com/OleAuto.h"
#include "dshow/base/Allocator.h"
#include "dshow/base/ReferenceClock.h"
#include "dshow/base/Seeking.h"
#include "dshow/base/WideText.h"
#include "dshow/Events.h"
#include "dshow/PlatformClasses.h"
#include "ui/WinUser.h"
#include "win32/Sync.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <new>
#include <sys/stat.h>

using namespace dshowbase;

namespace
{

// Stream time 0 falls this far after the clock's time when the graph runs, so the first samples are not late.
const REFERENCE_TIME kRunLatency = 10 * MILLISECONDS;

// Events the graph handles itself unless told otherwise: completion is counted, the others stay with it.
bool IsDefaultHandled(LONG code)
{
    switch (code)
    {
        case EC_COMPLETE:
        case EC_REPAINT:
        case EC_ACTIVATE:
        case EC_NEED_RESTART:
        case EC_WINDOW_DESTROYED:
        case EC_DISPLAY_CHANGED:
        case EC_NOTIFY_WINDOW:
            return true;
        default:
            return false;
    }
}

// The filter of a pin, referenced; null when the pin cannot tell.
IBaseFilter* FilterOfPin(IPin* pin)
{
    PIN_INFO info;
    if (FAILED(pin->QueryPinInfo(&info)))
        return nullptr;
    return info.pFilter;
}

template <typename F>
void ForEachPin(IBaseFilter* filter, F body)
{
    IEnumPins* pins = nullptr;
    if (FAILED(filter->EnumPins(&pins)) || !pins)
        return;
    IPin* pin = nullptr;
    ULONG fetched = 0;
    while (pins->Next(1, &pin, &fetched) == S_OK && fetched == 1)
    {
        body(pin);
        pin->Release();
    }
    pins->Release();
}

PIN_DIRECTION DirectionOf(IPin* pin)
{
    PIN_DIRECTION direction = PINDIR_INPUT;
    pin->QueryDirection(&direction);
    return direction;
}

bool IsConnected(IPin* pin)
{
    IPin* peer = nullptr;
    if (SUCCEEDED(pin->ConnectedTo(&peer)) && peer)
    {
        peer->Release();
        return true;
    }
    return false;
}

// A renderer says so, or takes input and gives none.
bool IsRenderer(IBaseFilter* filter)
{
    IAMFilterMiscFlags* flags = nullptr;
    if (SUCCEEDED(filter->QueryInterface(IID_IAMFilterMiscFlags, reinterpret_cast<void**>(&flags))))
    {
        ULONG value = flags->GetMiscFlags();
        flags->Release();
        if (value & AM_FILTER_MISC_FLAGS_IS_RENDERER)
            return true;
    }
    bool connectedInput = false, anyOutput = false;
    ForEachPin(filter,
               [&](IPin* pin)
               {
                   if (DirectionOf(pin) == PINDIR_OUTPUT)
                       anyOutput = true;
                   else if (IsConnected(pin))
                       connectedInput = true;
               });
    return connectedInput && !anyOutput;
}

class CEnumFilters : public IEnumFilters
{
public:
    CEnumFilters(std::vector<IBaseFilter*> filters, const LONG* graphVersion, CCritSec* graphLock,
                 IUnknown* graph, LONG version, size_t position)
        : mFilters(std::move(filters)), mGraphVersion(graphVersion), mGraphLock(graphLock), mGraph(graph),
          mVersion(version), mPosition(position)
    {
        mGraph->AddRef();
        for (IBaseFilter* filter : mFilters)
            filter->AddRef();
    }
    virtual ~CEnumFilters()
    {
        for (IBaseFilter* filter : mFilters)
            filter->Release();
        mGraph->Release();
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IEnumFilters || iid == IID_IUnknown)
            return GetInterface(static_cast<IEnumFilters*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++mReferences); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG left = --mReferences;
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    STDMETHODIMP Next(ULONG count, IBaseFilter** filters, ULONG* fetched) override
    {
        if (!filters)
            return E_POINTER;
        if (!fetched && count > 1)
            return E_INVALIDARG;
        if (fetched)
            *fetched = 0;
        if (OutOfSync())
            return VFW_E_ENUM_OUT_OF_SYNC;
        ULONG got = 0;
        while (got < count && mPosition < mFilters.size())
        {
            filters[got] = mFilters[mPosition++];
            filters[got++]->AddRef();
        }
        if (fetched)
            *fetched = got;
        return got == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        if (OutOfSync())
            return VFW_E_ENUM_OUT_OF_SYNC;
        if (mPosition + count > mFilters.size())
        {
            mPosition = mFilters.size();
            return S_FALSE;
        }
        mPosition += count;
        return S_OK;
    }
    STDMETHODIMP Reset() override
    {
        mPosition = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFilters** copy) override
    {
        if (!copy)
            return E_POINTER;
        *copy =
            new (std::nothrow) CEnumFilters(mFilters, mGraphVersion, mGraphLock, mGraph, mVersion, mPosition);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    bool OutOfSync()
    {
        CAutoLock lock(mGraphLock);
        return *mGraphVersion != mVersion;
    }

    std::atomic<LONG> mReferences{1};
    std::vector<IBaseFilter*> mFilters;
    const LONG* mGraphVersion;
    CCritSec* mGraphLock;
    IUnknown* mGraph;
    LONG mVersion;
    size_t mPosition;
};

} // namespace

void dshow::StartRuntimeClasses()
{
    AddPlatformClass({u"Filter Graph", &CLSID_FilterGraph, CFilterGraph::CreateInstance, nullptr, nullptr});
    AddPlatformClass({u"Filter Graph No Thread", &CLSID_FilterGraphNoThread, CFilterGraph::CreateInstance,
                      nullptr, nullptr});
    AddPlatformClass(
        {u"System Clock", &CLSID_SystemClock, CBaseReferenceClock::CreateInstance, nullptr, nullptr});
    AddPlatformClass(
        {u"Memory Allocator", &CLSID_MemoryAllocator, CMemAllocator::CreateInstance, nullptr, nullptr});
}

CFilterGraph::CFilterGraph(LPUNKNOWN outer, HRESULT* result) : CUnknown("filter graph", outer, result)
{
    mEventHandle = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!mEventHandle && result)
        *result = E_OUTOFMEMORY;
}

CFilterGraph::~CFilterGraph()
{
    {
        CAutoLock lock(&mGraphLock);
        if (mState != State_Stopped)
            StopFilters();
        RemoveAll();
        if (mClock)
            mClock->Release();
        mClock = nullptr;
    }
    if (mEventHandle)
        CloseHandle(mEventHandle);
}

CUnknown* CALLBACK CFilterGraph::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    CUnknown* graph = new (std::nothrow) CFilterGraph(outer, result);
    if (!graph && result)
        *result = E_OUTOFMEMORY;
    return graph;
}

STDMETHODIMP CFilterGraph::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IGraphBuilder)
        return GetInterface(static_cast<IGraphBuilder*>(this), object);
    if (iid == IID_IFilterGraph)
        return GetInterface(static_cast<IFilterGraph*>(this), object);
    if (iid == IID_IMediaControl)
        return GetInterface(static_cast<IMediaControl*>(this), object);
    if (iid == IID_IMediaEventEx || iid == IID_IMediaEvent)
        return GetInterface(static_cast<IMediaEventEx*>(this), object);
    if (iid == IID_IMediaEventSink)
        return GetInterface(static_cast<IMediaEventSink*>(this), object);
    if (iid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), object);
    if (iid == IID_IMediaPosition)
        return GetInterface(static_cast<IMediaPosition*>(this), object);
    if (iid == IID_IMediaFilter)
        return GetInterface(static_cast<IMediaFilter*>(this), object);
    if (iid == IID_IPersist)
        return GetInterface(static_cast<IPersist*>(this), object);
    if (iid == IID_IDispatch)
        return GetInterface(static_cast<IMediaControl*>(this), object);
    if (iid == IID_IVideoWindow)
        return GetInterface(&mVideoWindow, object);
    if (iid == IID_IBasicVideo)
        return GetInterface(&mBasicVideo, object);
    if (iid == IID_IBasicAudio)
        return GetInterface(&mBasicAudio, object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

STDMETHODIMP CFilterGraph::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// --- Membership ---

bool CFilterGraph::Contains(IBaseFilter* filter) const
{
    return std::any_of(mFilters.begin(), mFilters.end(),
                       [filter](const SFilter& f) { return f.filter == filter; });
}

bool CFilterGraph::ContainsPinOf(IPin* pin) const
{
    IBaseFilter* filter = FilterOfPin(pin);
    if (!filter)
        return false;
    bool found = Contains(filter);
    filter->Release();
    return found;
}

STDMETHODIMP CFilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR name)
{
    if (!filter)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    if (Contains(filter))
        return VFW_E_DUPLICATE_NAME;

    std::u16string base = name && *name ? std::u16string(name) : std::u16string(u"Filter");
    // Room for " 0001" within the name's limit.
    if (base.size() > MAX_FILTER_NAME - 6)
        base.resize(MAX_FILTER_NAME - 6);
    auto taken = [this](const std::u16string& candidate)
    {
        return std::any_of(mFilters.begin(), mFilters.end(),
                           [&candidate](const SFilter& f) { return f.name == candidate; });
    };
    std::u16string unique = base;
    bool renamed = false;
    for (int n = 1; taken(unique); ++n)
    {
        if (n > 9999)
            return VFW_E_DUPLICATE_NAME;
        char suffix[8];
        std::snprintf(suffix, sizeof(suffix), " %04d", n);
        unique = base + Widen(suffix);
        renamed = true;
    }

    HRESULT hr = filter->JoinFilterGraph(static_cast<IFilterGraph*>(this), unique.c_str());
    if (FAILED(hr))
        return hr;
    filter->AddRef();
    mFilters.push_back({filter, unique});
    ++mVersion;
    if (mClock)
        filter->SetSyncSource(mClock);
    if (!mUserClock)
        mClockChosen = false; // the default clock is picked again among the new filters
    return renamed ? VFW_S_DUPLICATE_NAME : S_OK;
}

STDMETHODIMP CFilterGraph::RemoveFilter(IBaseFilter* filter)
{
    if (!filter)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    auto it = std::find_if(mFilters.begin(), mFilters.end(),
                           [filter](const SFilter& f) { return f.filter == filter; });
    if (it == mFilters.end())
        return VFW_E_NOT_FOUND;
    // Its neighbours may still be streaming into it: the graph stops first.
    if (mState != State_Stopped)
        return VFW_E_NOT_STOPPED;
    ForEachPin(filter,
               [](IPin* pin)
               {
                   IPin* peer = nullptr;
                   if (SUCCEEDED(pin->ConnectedTo(&peer)) && peer)
                   {
                       peer->Disconnect();
                       pin->Disconnect();
                       peer->Release();
                   }
               });
    filter->SetSyncSource(nullptr);
    filter->JoinFilterGraph(nullptr, nullptr);
    mFilters.erase(it);
    ++mVersion;
    // A clock that was this filter goes with it.
    if (mClock && !mUserClock)
    {
        IReferenceClock* own = nullptr;
        if (SUCCEEDED(filter->QueryInterface(IID_IReferenceClock, reinterpret_cast<void**>(&own))))
        {
            if (own == mClock)
                SetClock(nullptr);
            own->Release();
        }
        mClockChosen = false;
    }
    filter->Release();
    return S_OK;
}

void CFilterGraph::RemoveAll()
{
    while (!mFilters.empty())
        RemoveFilter(mFilters.back().filter);
}

STDMETHODIMP CFilterGraph::EnumFilters(IEnumFilters** filters)
{
    if (!filters)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    std::vector<IBaseFilter*> list;
    for (const SFilter& f : mFilters)
        list.push_back(f.filter);
    *filters = new (std::nothrow) CEnumFilters(list, &mVersion, &mGraphLock, GetOwner(), mVersion, 0);
    return *filters ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CFilterGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter)
{
    if (!name || !filter)
        return E_POINTER;
    *filter = nullptr;
    CAutoLock lock(&mGraphLock);
    for (const SFilter& f : mFilters)
    {
        if (f.name == name)
        {
            *filter = f.filter;
            f.filter->AddRef();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP CFilterGraph::ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type)
{
    if (!output || !input)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    if (mState != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (!ContainsPinOf(output) || !ContainsPinOf(input))
        return VFW_E_NOT_IN_GRAPH;
    if (DirectionOf(output) != PINDIR_OUTPUT || DirectionOf(input) != PINDIR_INPUT)
        return VFW_E_INVALID_DIRECTION;
    return output->Connect(input, type);
}

STDMETHODIMP CFilterGraph::Reconnect(IPin* pin)
{
    if (!pin)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    if (mState != State_Stopped)
        return VFW_E_NOT_STOPPED;
    IPin* peer = nullptr;
    if (FAILED(pin->ConnectedTo(&peer)) || !peer)
        return VFW_E_NOT_CONNECTED;
    IPin* output = DirectionOf(pin) == PINDIR_OUTPUT ? pin : peer;
    IPin* input = output == pin ? peer : pin;
    output->Disconnect();
    input->Disconnect();
    HRESULT hr = output->Connect(input, nullptr);
    peer->Release();
    return hr;
}

STDMETHODIMP CFilterGraph::Disconnect(IPin* pin)
{
    if (!pin)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    if (mState != State_Stopped)
        return VFW_E_NOT_STOPPED;
    return pin->Disconnect();
}

STDMETHODIMP CFilterGraph::Connect(IPin* output, IPin* input)
{
    return ConnectDirect(output, input, nullptr);
}

STDMETHODIMP CFilterGraph::Render(IPin*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::RenderFile(LPCWSTR, LPCWSTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::AddSourceFilter(LPCWSTR file, LPCWSTR name, IBaseFilter** filter)
{
    if (!file || !filter)
        return E_POINTER;
    *filter = nullptr;
    struct stat info;
    std::string path = Narrow(file);
    if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return VFW_E_NOT_FOUND;

    IBaseFilter* source = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&source))))
        return VFW_E_CANNOT_LOAD_SOURCE_FILTER;
    IFileSourceFilter* load = nullptr;
    HRESULT hr = source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&load));
    if (SUCCEEDED(hr))
    {
        hr = load->Load(file, nullptr);
        load->Release();
    }
    if (SUCCEEDED(hr))
        hr = AddFilter(source, name ? name : file);
    if (FAILED(hr))
    {
        source->Release();
        return hr;
    }
    *filter = source;
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetLogFile(DWORD_PTR)
{
    return S_OK;
}

STDMETHODIMP CFilterGraph::Abort()
{
    return S_OK;
}

STDMETHODIMP CFilterGraph::ShouldOperationContinue()
{
    return S_OK;
}

// --- Order, renderers, clock ---

std::vector<IBaseFilter*> CFilterGraph::SortedFilters()
{
    // Each filter's distance from the farthest renderer below it: renderers (0) come first.
    size_t count = mFilters.size();
    std::map<IBaseFilter*, std::vector<IBaseFilter*>> downstream;
    for (const SFilter& f : mFilters)
    {
        auto& below = downstream[f.filter];
        ForEachPin(f.filter,
                   [&](IPin* pin)
                   {
                       if (DirectionOf(pin) != PINDIR_OUTPUT)
                           return;
                       IPin* peer = nullptr;
                       if (FAILED(pin->ConnectedTo(&peer)) || !peer)
                           return;
                       if (IBaseFilter* next = FilterOfPin(peer))
                       {
                           below.push_back(next);
                           next->Release(); // held by the graph
                       }
                       peer->Release();
                   });
    }
    std::map<IBaseFilter*, size_t> depth;
    // Relax repeatedly; a cycle (which connection rules forbid) stops at the filter count.
    for (size_t round = 0; round <= count; ++round)
    {
        bool changed = false;
        for (const SFilter& f : mFilters)
        {
            size_t d = 0;
            for (IBaseFilter* next : downstream[f.filter])
                d = std::max(d, depth[next] + 1);
            if (d > count)
                d = count;
            if (depth[f.filter] != d)
            {
                depth[f.filter] = d;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    std::vector<IBaseFilter*> order;
    for (const SFilter& f : mFilters)
        order.push_back(f.filter);
    std::stable_sort(order.begin(), order.end(),
                     [&depth](IBaseFilter* a, IBaseFilter* b) { return depth[a] < depth[b]; });
    for (IBaseFilter* filter : order)
        filter->AddRef();
    return order;
}

std::vector<IBaseFilter*> CFilterGraph::Renderers()
{
    std::vector<IBaseFilter*> renderers;
    for (const SFilter& f : mFilters)
    {
        if (IsRenderer(f.filter))
        {
            f.filter->AddRef();
            renderers.push_back(f.filter);
        }
    }
    return renderers;
}

std::vector<IMediaSeeking*> CFilterGraph::SeekingRenderers()
{
    std::vector<IMediaSeeking*> seeking;
    for (IBaseFilter* renderer : Renderers())
    {
        IMediaSeeking* s = nullptr;
        if (SUCCEEDED(renderer->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&s))))
            seeking.push_back(s);
        renderer->Release();
    }
    return seeking;
}

HRESULT CFilterGraph::FindRendererInterface(REFIID iid, void** object)
{
    *object = nullptr;
    CAutoLock lock(&mGraphLock);
    std::vector<IBaseFilter*> order = SortedFilters();
    HRESULT hr = E_NOINTERFACE;
    for (IBaseFilter* filter : order)
    {
        if (FAILED(hr) && SUCCEEDED(filter->QueryInterface(iid, object)))
            hr = S_OK;
        filter->Release();
    }
    return hr;
}

void CFilterGraph::SetClock(IReferenceClock* clock)
{
    if (clock)
        clock->AddRef();
    if (mClock)
        mClock->Release();
    mClock = clock;
    for (const SFilter& f : mFilters)
        f.filter->SetSyncSource(clock);
}

HRESULT CFilterGraph::ChooseDefaultClock()
{
    IReferenceClock* clock = nullptr;
    std::vector<IBaseFilter*> order = SortedFilters();
    for (IBaseFilter* filter : order)
    {
        if (!clock)
            filter->QueryInterface(IID_IReferenceClock, reinterpret_cast<void**>(&clock));
        filter->Release();
    }
    if (!clock)
    {
        HRESULT hr = S_OK;
        CUnknown* system = CBaseReferenceClock::CreateInstance(nullptr, &hr);
        if (!system)
            return E_OUTOFMEMORY;
        hr = system->NonDelegatingQueryInterface(IID_IReferenceClock, reinterpret_cast<void**>(&clock));
        if (FAILED(hr))
            return hr;
    }
    SetClock(clock);
    clock->Release();
    mClockChosen = true;
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetDefaultSyncSource()
{
    CAutoLock lock(&mGraphLock);
    if (mState != State_Stopped)
        return VFW_E_NOT_STOPPED;
    mUserClock = false;
    return ChooseDefaultClock();
}

REFERENCE_TIME CFilterGraph::ClockTime()
{
    REFERENCE_TIME now = 0;
    if (mClock)
        mClock->GetTime(&now);
    return now;
}

// --- State ---

HRESULT CFilterGraph::PauseFilters()
{
    HRESULT result = S_OK;
    std::vector<IBaseFilter*> order = SortedFilters();
    for (IBaseFilter* filter : order)
    {
        HRESULT hr = filter->Pause();
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
        else if (hr == S_FALSE && result == S_OK)
            result = S_FALSE;
    }
    for (IBaseFilter* filter : order)
        filter->Release();
    return result;
}

HRESULT CFilterGraph::RunFilters(REFERENCE_TIME start)
{
    HRESULT result = S_OK;
    std::vector<IBaseFilter*> order = SortedFilters();
    for (IBaseFilter* filter : order)
    {
        HRESULT hr = filter->Run(start);
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    for (IBaseFilter* filter : order)
        filter->Release();
    return result;
}

HRESULT CFilterGraph::StopFilters()
{
    HRESULT result = S_OK;
    std::vector<IBaseFilter*> order = SortedFilters();
    for (IBaseFilter* filter : order)
    {
        HRESULT hr = filter->Stop();
        if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    for (IBaseFilter* filter : order)
        filter->Release();
    return result;
}

STDMETHODIMP CFilterGraph::Pause()
{
    CAutoLock lock(&mGraphLock);
    if (mState == State_Paused)
        return S_OK;
    if (mState == State_Stopped)
    {
        if (!mClockChosen)
            ChooseDefaultClock();
        // Start where the graph stopped.
        if (mStoppedPositionPending)
        {
            LONGLONG position = mStoppedPosition;
            SeekRenderers(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
            mSegmentStart = mStoppedPosition;
            mStoppedPositionPending = false;
        }
        std::vector<IBaseFilter*> renderers = Renderers();
        ResetCompletion(int(renderers.size()));
        for (IBaseFilter* renderer : renderers)
            renderer->Release();
        mPausedStream = 0;
    }
    else if (mState == State_Running)
        mPausedStream = mClock ? ClockTime() - mStartTime : 0;
    HRESULT hr = PauseFilters();
    if (FAILED(hr))
    {
        StopFilters();
        mState = State_Stopped;
        std::lock_guard<std::mutex> events(mEventLock);
        mRunning = false;
        return hr;
    }
    mState = State_Paused;
    {
        std::lock_guard<std::mutex> events(mEventLock);
        mRunning = true;
    }
    return hr;
}

STDMETHODIMP CFilterGraph::Run()
{
    CAutoLock lock(&mGraphLock);
    if (mState == State_Running)
        return S_OK;
    HRESULT paused = S_OK;
    if (mState == State_Stopped)
    {
        paused = Pause();
        if (FAILED(paused))
            return paused;
    }
    REFERENCE_TIME start = mClock ? ClockTime() + kRunLatency - mPausedStream : 0;
    HRESULT hr = Run(start);
    if (FAILED(hr))
        return hr;
    // S_FALSE while some filter has not yet finished pausing (a renderer still waits for its sample).
    return paused;
}

STDMETHODIMP CFilterGraph::Run(REFERENCE_TIME start)
{
    CAutoLock lock(&mGraphLock);
    if (mState == State_Stopped)
    {
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    mStartTime = start;
    HRESULT hr = RunFilters(start);
    if (FAILED(hr))
    {
        Stop();
        return hr;
    }
    mState = State_Running;
    return S_OK;
}

STDMETHODIMP CFilterGraph::Stop()
{
    CAutoLock lock(&mGraphLock);
    if (mState == State_Stopped)
        return S_OK;
    LONGLONG position = CurrentPosition();
    HRESULT hr = StopFilters();
    mState = State_Stopped;
    mStoppedPosition = position;
    mStoppedPositionPending = position != mSegmentStart;
    mPausedStream = 0;
    std::lock_guard<std::mutex> events(mEventLock);
    mRunning = false;
    mCompletedRenderers.clear();
    return hr;
}

STDMETHODIMP CFilterGraph::GetState(LONG milliseconds, OAFilterState* state)
{
    if (!state)
        return E_POINTER;
    FILTER_STATE filterState;
    HRESULT hr = GetState(DWORD(milliseconds), &filterState);
    *state = OAFilterState(filterState);
    return hr;
}

STDMETHODIMP CFilterGraph::GetState(DWORD milliseconds, FILTER_STATE* state)
{
    if (!state)
        return E_POINTER;
    std::vector<IBaseFilter*> filters;
    {
        CAutoLock lock(&mGraphLock);
        *state = mState;
        if (mState == State_Stopped)
            return S_OK;
        for (const SFilter& f : mFilters)
        {
            f.filter->AddRef();
            filters.push_back(f.filter);
        }
    }
    // The filters are asked without the graph's lock: a renderer may wait up to the time given.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    HRESULT result = S_OK;
    for (IBaseFilter* filter : filters)
    {
        DWORD left = 0;
        if (milliseconds == INFINITE)
            left = INFINITE;
        else
        {
            auto remaining = deadline - std::chrono::steady_clock::now();
            left = remaining.count() > 0
                       ? DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(remaining).count())
                       : 0;
        }
        FILTER_STATE filterState;
        HRESULT hr = filter->GetState(left, &filterState);
        if (hr == VFW_S_STATE_INTERMEDIATE)
            result = VFW_S_STATE_INTERMEDIATE;
        else if (hr == VFW_S_CANT_CUE && result == S_OK)
            result = VFW_S_CANT_CUE;
        else if (FAILED(hr) && SUCCEEDED(result))
            result = hr;
        filter->Release();
    }
    return result;
}

STDMETHODIMP CFilterGraph::RenderFile(BSTR)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::AddSourceFilter(BSTR, IDispatch**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::get_FilterCollection(IDispatch**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::get_RegFilterCollection(IDispatch**)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::StopWhenReady()
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_FilterGraph;
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetSyncSource(IReferenceClock* clock)
{
    CAutoLock lock(&mGraphLock);
    if (mState != State_Stopped)
        return VFW_E_NOT_STOPPED;
    SetClock(clock);
    mUserClock = true;
    mClockChosen = true;
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetSyncSource(IReferenceClock** clock)
{
    if (!clock)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    *clock = mClock;
    if (mClock)
        mClock->AddRef();
    return S_OK;
}

// --- Events ---

void CFilterGraph::ResetCompletion(int renderers)
{
    std::lock_guard<std::mutex> events(mEventLock);
    mRenderers = renderers;
    mCompletedRenderers.clear();
    mCompleted = false;
}

void CFilterGraph::QueueEvent(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    // With the event lock held.
    if (mNotifyFlags & AM_MEDIAEVENT_NONOTIFY)
        return;
    mEvents.push_back({code, param1, param2});
    SetEvent(mEventHandle);
    mEventArrived.notify_all();
    if (mNotifyWindow)
        PostMessage(mNotifyWindow, mNotifyMessage, 0, mNotifyInstance);
}

STDMETHODIMP CFilterGraph::Notify(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    std::lock_guard<std::mutex> events(mEventLock);
    if (code == EC_COMPLETE && !mNoDefaultHandling.count(EC_COMPLETE))
    {
        // Completion of the graph: every renderer has finished. Late ones after a stop are dropped.
        if (!mRunning)
            return S_OK;
        mCompletedRenderers.insert(param2 ? param2 : LONG_PTR(mCompletedRenderers.size() + 1) * -1);
        if (!mCompleted && int(mCompletedRenderers.size()) >= mRenderers)
        {
            mCompleted = true;
            QueueEvent(EC_COMPLETE, param1, 0);
        }
        return S_OK;
    }
    if (IsDefaultHandled(code) && !mNoDefaultHandling.count(code))
        return S_OK;
    QueueEvent(code, param1, param2);
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetEventHandle(OAEVENT* event)
{
    if (!event)
        return E_POINTER;
    *event = reinterpret_cast<OAEVENT>(mEventHandle);
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG milliseconds)
{
    if (!code || !param1 || !param2)
        return E_POINTER;
    std::unique_lock<std::mutex> events(mEventLock);
    auto queued = [this] { return !mEvents.empty(); };
    if (milliseconds < 0)
        mEventArrived.wait(events, queued);
    else if (!mEventArrived.wait_for(events, std::chrono::milliseconds(milliseconds), queued))
    {
        *code = 0;
        *param1 = *param2 = 0;
        return E_ABORT;
    }
    SEvent event = mEvents.front();
    mEvents.pop_front();
    if (mEvents.empty())
        ResetEvent(mEventHandle);
    *code = event.code;
    *param1 = event.param1;
    *param2 = event.param2;
    return S_OK;
}

STDMETHODIMP CFilterGraph::WaitForCompletion(LONG milliseconds, LONG* code)
{
    if (!code)
        return E_POINTER;
    *code = 0;
    std::unique_lock<std::mutex> events(mEventLock);
    if (!mRunning)
        return VFW_E_WRONG_STATE;
    // Waits for the graph's completion (or an abort) to be queued; the events stay queued.
    auto done = [this]
    {
        for (const SEvent& e : mEvents)
            if (e.code == EC_COMPLETE || e.code == EC_ERRORABORT || e.code == EC_USERABORT)
                return true;
        return false;
    };
    bool finished = milliseconds < 0
                        ? (mEventArrived.wait(events, done), true)
                        : mEventArrived.wait_for(events, std::chrono::milliseconds(milliseconds), done);
    if (!finished)
        return E_ABORT;
    for (const SEvent& e : mEvents)
        if (e.code == EC_COMPLETE || e.code == EC_ERRORABORT || e.code == EC_USERABORT)
        {
            *code = e.code;
            break;
        }
    return S_OK;
}

STDMETHODIMP CFilterGraph::CancelDefaultHandling(LONG code)
{
    if (!IsDefaultHandled(code))
        return S_FALSE;
    std::lock_guard<std::mutex> events(mEventLock);
    mNoDefaultHandling.insert(code);
    return S_OK;
}

STDMETHODIMP CFilterGraph::RestoreDefaultHandling(LONG code)
{
    if (!IsDefaultHandled(code))
        return S_FALSE;
    std::lock_guard<std::mutex> events(mEventLock);
    mNoDefaultHandling.erase(code);
    return S_OK;
}

STDMETHODIMP CFilterGraph::FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    // Only these events carry memory of their own.
    if (code == EC_OLE_EVENT)
    {
        SysFreeString(reinterpret_cast<BSTR>(param1));
        SysFreeString(reinterpret_cast<BSTR>(param2));
    }
    else if (code == EC_ERRORABORTEX)
        SysFreeString(reinterpret_cast<BSTR>(param2));
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance)
{
    std::lock_guard<std::mutex> events(mEventLock);
    mNotifyWindow = reinterpret_cast<HWND>(window);
    mNotifyMessage = UINT(message);
    mNotifyInstance = instance;
    // Events already waiting are announced too.
    if (mNotifyWindow)
        for (size_t i = 0; i < mEvents.size(); ++i)
            PostMessage(mNotifyWindow, mNotifyMessage, 0, mNotifyInstance);
    return S_OK;
}

STDMETHODIMP CFilterGraph::SetNotifyFlags(LONG flags)
{
    if (flags != 0 && flags != AM_MEDIAEVENT_NONOTIFY)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> events(mEventLock);
    mNotifyFlags = flags;
    if (flags & AM_MEDIAEVENT_NONOTIFY)
    {
        mEvents.clear();
        ResetEvent(mEventHandle);
    }
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetNotifyFlags(LONG* flags)
{
    if (!flags)
        return E_POINTER;
    std::lock_guard<std::mutex> events(mEventLock);
    *flags = mNotifyFlags;
    return S_OK;
}

// --- Seeking ---

LONGLONG CFilterGraph::CurrentPosition()
{
    if (mClock && mState != State_Stopped)
    {
        REFERENCE_TIME stream = mState == State_Running ? ClockTime() - mStartTime : mPausedStream;
        return mSegmentStart + std::max<REFERENCE_TIME>(stream, 0);
    }
    if (mState == State_Stopped)
        return mStoppedPositionPending ? mStoppedPosition : mSegmentStart;
    // Without a clock the renderers tell how far the stream got.
    LONGLONG best = -1;
    for (IMediaSeeking* seeking : SeekingRenderers())
    {
        LONGLONG position;
        if (SUCCEEDED(seeking->GetCurrentPosition(&position)))
            best = std::max(best, position);
        seeking->Release();
    }
    return best >= 0 ? best : mSegmentStart;
}

HRESULT CFilterGraph::SeekRenderers(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    std::vector<IMediaSeeking*> seeking = SeekingRenderers();
    if (seeking.empty())
        return E_NOTIMPL;
    HRESULT result = E_NOTIMPL;
    for (IMediaSeeking* s : seeking)
    {
        LONGLONG c = current ? *current : 0, t = stop ? *stop : 0;
        HRESULT hr = s->SetPositions(current ? &c : nullptr, currentFlags, stop ? &t : nullptr, stopFlags);
        if (SUCCEEDED(hr) || FAILED(result))
            result = hr;
        s->Release();
    }
    return result;
}

STDMETHODIMP CFilterGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                        DWORD stopFlags)
{
    DWORD currentHow = currentFlags & AM_SEEKING_PositioningBitsMask;
    DWORD stopHow = stopFlags & AM_SEEKING_PositioningBitsMask;
    if ((currentHow != AM_SEEKING_NoPositioning && !current) ||
        (stopHow != AM_SEEKING_NoPositioning && !stop))
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    // The renderers are given absolute positions.
    LONGLONG target = 0, stopAt = 0;
    if (currentHow == AM_SEEKING_RelativePositioning)
        target = CurrentPosition() + *current;
    else if (currentHow != AM_SEEKING_NoPositioning)
        target = *current;
    if (stopHow == AM_SEEKING_RelativePositioning)
    {
        LONGLONG now;
        if (FAILED(GetStopPosition(&now)))
            return E_NOTIMPL;
        stopAt = now + *stop;
    }
    else if (stopHow != AM_SEEKING_NoPositioning)
        stopAt = *stop;
    if (target < 0)
        target = 0;
    DWORD passFlags = currentHow == AM_SEEKING_NoPositioning ? DWORD(AM_SEEKING_NoPositioning)
                                                             : DWORD(AM_SEEKING_AbsolutePositioning) |
                                                                   (currentFlags & AM_SEEKING_SeekToKeyFrame);
    DWORD passStopFlags = DWORD(stopHow == AM_SEEKING_NoPositioning ? AM_SEEKING_NoPositioning
                                                                    : AM_SEEKING_AbsolutePositioning);

    FILTER_STATE before = mState;
    bool moving = currentHow != AM_SEEKING_NoPositioning;
    if (moving && before == State_Running)
        Pause();
    HRESULT hr = SeekRenderers(&target, passFlags, &stopAt, passStopFlags);
    if (SUCCEEDED(hr) && moving)
    {
        // Stream time starts again at 0 at the new position.
        mSegmentStart = target;
        mPausedStream = 0;
        mStoppedPosition = target;
        mStoppedPositionPending = false;
        if (before != State_Stopped)
        {
            std::vector<IBaseFilter*> renderers = Renderers();
            ResetCompletion(int(renderers.size()));
            for (IBaseFilter* renderer : renderers)
                renderer->Release();
            std::lock_guard<std::mutex> events(mEventLock);
            mRunning = true;
        }
    }
    if (moving && before == State_Running)
        Run();
    if (SUCCEEDED(hr))
    {
        if ((currentFlags & AM_SEEKING_ReturnTime) && current)
            *current = target;
        if ((stopFlags & AM_SEEKING_ReturnTime) && stop)
            *stop = stopAt;
    }
    return hr;
}

STDMETHODIMP CFilterGraph::GetCapabilities(DWORD* capabilities)
{
    if (!capabilities)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    std::vector<IMediaSeeking*> seeking = SeekingRenderers();
    if (seeking.empty())
    {
        *capabilities = 0;
        return E_NOTIMPL;
    }
    DWORD all = ~DWORD(0);
    for (IMediaSeeking* s : seeking)
    {
        DWORD one = 0;
        if (FAILED(s->GetCapabilities(&one)))
            one = 0;
        all &= one;
        s->Release();
    }
    *capabilities = all;
    return S_OK;
}

HRESULT CFilterGraph::LargestOfRenderers(HRESULT (STDMETHODCALLTYPE IMediaSeeking::*read)(LONGLONG*),
                                         LONGLONG* value)
{
    if (!value)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    HRESULT result = E_NOTIMPL;
    for (IMediaSeeking* s : SeekingRenderers())
    {
        LONGLONG one;
        if (SUCCEEDED((s->*read)(&one)))
        {
            *value = SUCCEEDED(result) ? std::max(*value, one) : one;
            result = S_OK;
        }
        s->Release();
    }
    return result;
}

STDMETHODIMP CFilterGraph::GetDuration(LONGLONG* duration)
{
    return LargestOfRenderers(&IMediaSeeking::GetDuration, duration);
}

STDMETHODIMP CFilterGraph::GetStopPosition(LONGLONG* stop)
{
    return LargestOfRenderers(&IMediaSeeking::GetStopPosition, stop);
}

STDMETHODIMP CFilterGraph::GetCurrentPosition(LONGLONG* current)
{
    if (!current)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    std::vector<IMediaSeeking*> seeking = SeekingRenderers();
    bool any = !seeking.empty();
    for (IMediaSeeking* s : seeking)
        s->Release();
    if (!any)
        return E_NOTIMPL;
    LONGLONG position = CurrentPosition();
    LONGLONG stop;
    if (SUCCEEDED(GetStopPosition(&stop)) && position > stop)
        position = stop;
    *current = position;
    return S_OK;
}

STDMETHODIMP CFilterGraph::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                             const GUID* sourceFormat)
{
    if (!target)
        return E_POINTER;
    const GUID& to = targetFormat ? *targetFormat : TIME_FORMAT_MEDIA_TIME;
    const GUID& from = sourceFormat ? *sourceFormat : TIME_FORMAT_MEDIA_TIME;
    if (to != from)
        return E_NOTIMPL;
    *target = source;
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    if (!current || !stop)
        return E_POINTER;
    HRESULT hr = GetCurrentPosition(current);
    if (FAILED(hr))
        return hr;
    return GetStopPosition(stop);
}

STDMETHODIMP CFilterGraph::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (!earliest || !latest)
        return E_POINTER;
    *earliest = 0;
    return GetDuration(latest);
}

STDMETHODIMP CFilterGraph::SetRate(double rate)
{
    if (rate <= 0.0)
        return E_INVALIDARG;
    CAutoLock lock(&mGraphLock);
    HRESULT result = E_NOTIMPL;
    for (IMediaSeeking* s : SeekingRenderers())
    {
        HRESULT hr = s->SetRate(rate);
        if (SUCCEEDED(hr) || FAILED(result))
            result = hr;
        s->Release();
    }
    return result;
}

STDMETHODIMP CFilterGraph::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    CAutoLock lock(&mGraphLock);
    *rate = 1.0;
    for (IMediaSeeking* s : SeekingRenderers())
    {
        double one;
        if (SUCCEEDED(s->GetRate(&one)))
            *rate = one;
        s->Release();
    }
    return S_OK;
}

STDMETHODIMP CFilterGraph::GetPreroll(LONGLONG* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}

STDMETHODIMP CFilterGraph::get_Duration(REFTIME* length)
{
    return USeeking::GetDuration(this, length);
}

STDMETHODIMP CFilterGraph::put_CurrentPosition(REFTIME time)
{
    return USeeking::SetCurrentPosition(this, time);
}

STDMETHODIMP CFilterGraph::get_CurrentPosition(REFTIME* time)
{
    return USeeking::GetCurrentPosition(this, time);
}

STDMETHODIMP CFilterGraph::get_StopTime(REFTIME* time)
{
    return USeeking::GetStopTime(this, time);
}

STDMETHODIMP CFilterGraph::put_StopTime(REFTIME time)
{
    return USeeking::SetStopTime(this, time);
}

STDMETHODIMP CFilterGraph::get_PrerollTime(REFTIME* time)
{
    return USeeking::GetPreroll(this, time);
}

STDMETHODIMP CFilterGraph::put_PrerollTime(REFTIME)
{
    return E_NOTIMPL;
}

STDMETHODIMP CFilterGraph::put_Rate(double rate)
{
    return SetRate(rate);
}

STDMETHODIMP CFilterGraph::get_Rate(double* rate)
{
    return GetRate(rate);
}

STDMETHODIMP CFilterGraph::CanSeekForward(LONG* canSeek)
{
    return USeeking::CanSeek(this, AM_SEEKING_CanSeekForwards, canSeek);
}

STDMETHODIMP CFilterGraph::CanSeekBackward(LONG* canSeek)
{
    return USeeking::CanSeek(this, AM_SEEKING_CanSeekBackwards, canSeek);
}
