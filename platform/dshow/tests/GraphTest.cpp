// The filter graph manager: creation by class id, membership and names, connections, events and their
// notice window, clocks, seeking without renderers, the renderer interfaces it forwards, and source
// filters for files.

#include "com/ClassRegistry.h"
#include "com/TaskMemory.h"
#include "dshow/base/FactoryTemplate.h"
#include "dshow/base/WideText.h"
#include "dshow/Events.h"
#include "dshow/testing/FilterHarness.h"
#include "TestFilters.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
IGraphBuilder* NewGraph()
{
    IGraphBuilder* graph = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)), S_OK);
    return graph;
}

template <typename I>
I* Query(IUnknown* object)
{
    I* result = nullptr;
    object->QueryInterface(IID_PPV_ARGS(&result));
    return result;
}

std::u16string NameOf(IBaseFilter* filter)
{
    FILTER_INFO info;
    filter->QueryFilterInfo(&info);
    if (info.pGraph)
        info.pGraph->Release();
    return info.achName;
}

// An outer object that aggregates the graph: it answers IUnknown itself and counts its references.
struct SOuter : IUnknown
{
    LONG references = 1;
    IUnknown* inner = nullptr;
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown)
        {
            *object = this;
            AddRef();
            return S_OK;
        }
        return inner->QueryInterface(iid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++references); }
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--references); }
};

// A filter that is its own volume control, to see the graph forward IBasicAudio to it.
// {3D1B6C70-52A8-4F19-9E37-0B8C4D2A6F05}
DEFINE_GUID(CLSID_VolumeFilter, 0x3D1B6C70, 0x52A8, 0x4F19, 0x9E, 0x37, 0x0B, 0x8C, 0x4D, 0x2A, 0x6F, 0x05);
class CVolumeFilter : public CBaseFilter, public IBasicAudio
{
public:
    CVolumeFilter() : CBaseFilter("volume", nullptr, &mLock, CLSID_VolumeFilter) { AddRef(); }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IBasicAudio)
            return GetInterface(static_cast<IBasicAudio*>(this), object);
        return CBaseFilter::NonDelegatingQueryInterface(iid, object);
    }
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP put_Volume(LONG volume) override
    {
        mVolume = volume;
        return S_OK;
    }
    STDMETHODIMP get_Volume(LONG* volume) override
    {
        *volume = mVolume;
        return S_OK;
    }
    STDMETHODIMP put_Balance(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Balance(LONG*) override { return E_NOTIMPL; }

private:
    CCritSec mLock;
    LONG mVolume = 0;
};

// Stands in for the platform's async file source until it has one: loads nothing but the name.
class CFileSourceStandIn : public CSource, public IFileSourceFilter
{
public:
    static CUnknown* CALLBACK Create(LPUNKNOWN outer, HRESULT* result)
    {
        return new CFileSourceStandIn(outer, result);
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IFileSourceFilter)
            return GetInterface(static_cast<IFileSourceFilter*>(this), object);
        return CSource::NonDelegatingQueryInterface(iid, object);
    }
    STDMETHODIMP Load(LPCOLESTR file, const AM_MEDIA_TYPE*) override
    {
        mFile = file;
        return S_OK;
    }
    STDMETHODIMP GetCurFile(LPOLESTR* file, AM_MEDIA_TYPE*) override
    {
        *file = dshowbase::WideToTaskMemory(mFile.c_str());
        return S_OK;
    }

private:
    CFileSourceStandIn(LPUNKNOWN outer, HRESULT* result)
        : CSource("file source", outer, CLSID_AsyncReader, result)
    {
    }
    std::u16string mFile;
};

const CFactoryTemplate kStandIns[] = {
    {u"File Source (Async.)", &CLSID_AsyncReader, CFileSourceStandIn::Create, nullptr, nullptr},
};

HRESULT STDAPICALLTYPE StandInClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    return CClassFactory::GetClassObject(kStandIns, 1, clsid, iid, object);
}
} // namespace

TEST(Graph, IsMadeByClassIdWithItsInterfacesAndCanBeAggregated)
{
    IGraphBuilder* graph = NewGraph();
    ASSERT_NE(graph, nullptr);
    for (const IID* iid : {&IID_IMediaControl, &IID_IMediaEventEx, &IID_IMediaEvent, &IID_IMediaFilter,
                           &IID_IBasicVideo, &IID_IVideoWindow, &IID_IMediaSeeking, &IID_IMediaPosition,
                           &IID_IFilterGraph, &IID_IMediaEventSink})
    {
        IUnknown* found = nullptr;
        EXPECT_EQ(graph->QueryInterface(*iid, reinterpret_cast<void**>(&found)), S_OK);
        if (found)
            found->Release();
    }
    EXPECT_EQ(graph->Release(), 0u);

    IUnknown* none = nullptr;
    GUID unknown = CLSID_FilterGraph;
    unknown.Data1 ^= 1;
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&none)),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&none)),
              REGDB_E_CLASSNOTREG);

    // Aggregated: only the inner unknown is handed out, and the graph's interfaces count on the outer one.
    SOuter outer;
    IMediaControl* control = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, &outer, CLSCTX_INPROC_SERVER, IID_IMediaControl,
                               reinterpret_cast<void**>(&control)),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&outer.inner)),
              S_OK);
    ASSERT_EQ(outer.inner->QueryInterface(IID_PPV_ARGS(&control)), S_OK);
    EXPECT_EQ(outer.references, 2);
    IUnknown* identity = nullptr;
    control->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity, &outer);
    identity->Release();
    control->Release();
    EXPECT_EQ(outer.references, 1);
    EXPECT_EQ(outer.inner->Release(), 0u);
}

TEST(Graph, FiltersJoinUnderUniqueNamesAndLeaveDisconnected)
{
    IGraphBuilder* graph = NewGraph();
    CTestSink* first = CTestSink::Create();
    CTestSink* second = CTestSink::Create();
    CTestSource* source = CTestSource::Create();
    source->AddStream(u"Output", {CTestSource::VideoType(2, 2)}, CTestSource::NumberedFrames(1, 8, 1));

    EXPECT_EQ(graph->AddFilter(first, u"Sink"), S_OK);
    IEnumFilters* filters = nullptr;
    ASSERT_EQ(graph->EnumFilters(&filters), S_OK);
    EXPECT_EQ(graph->AddFilter(second, u"Sink"), VFW_S_DUPLICATE_NAME);
    EXPECT_EQ(NameOf(second), u"Sink 0001");
    EXPECT_EQ(graph->AddFilter(first, u"Again"), VFW_E_DUPLICATE_NAME);
    EXPECT_EQ(graph->AddFilter(source, nullptr), S_OK);
    EXPECT_EQ(NameOf(source), u"Filter");

    // An enumerator made before the change knows it is out of date; a new one lists all three in order.
    IBaseFilter* listed[4] = {};
    ULONG fetched = 0;
    EXPECT_EQ(filters->Next(4, listed, &fetched), VFW_E_ENUM_OUT_OF_SYNC);
    filters->Release();
    ASSERT_EQ(graph->EnumFilters(&filters), S_OK);
    EXPECT_EQ(filters->Next(4, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 3u);
    EXPECT_EQ(listed[0], static_cast<IBaseFilter*>(first));
    EXPECT_EQ(listed[2], static_cast<IBaseFilter*>(source));
    for (ULONG i = 0; i < fetched; ++i)
        listed[i]->Release();
    filters->Release();

    IBaseFilter* found = nullptr;
    ASSERT_EQ(graph->FindFilterByName(u"Sink 0001", &found), S_OK);
    EXPECT_EQ(found, static_cast<IBaseFilter*>(second));
    found->Release();
    EXPECT_EQ(graph->FindFilterByName(u"sink 0001", &found), VFW_E_NOT_FOUND);

    // Removing a connected filter disconnects both sides and takes it out of the graph.
    IPin* out = FindFilterPin(source, PINDIR_OUTPUT);
    IPin* in = FindFilterPin(first, PINDIR_INPUT);
    ASSERT_EQ(graph->ConnectDirect(out, in, nullptr), S_OK);
    EXPECT_EQ(graph->RemoveFilter(first), S_OK);
    IPin* peer = nullptr;
    EXPECT_EQ(out->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(in->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
    FILTER_INFO info;
    first->QueryFilterInfo(&info);
    EXPECT_EQ(info.pGraph, nullptr);
    EXPECT_EQ(graph->FindFilterByName(u"Sink", &found), VFW_E_NOT_FOUND);
    EXPECT_EQ(graph->RemoveFilter(first), VFW_E_NOT_FOUND);
    out->Release();
    in->Release();

    EXPECT_EQ(graph->Release(), 0u);
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(source->Release(), 0u);
}

TEST(Graph, ConnectionsNeedPinsOfTheGraphTheRightWayRoundAndAStoppedGraph)
{
    CNumberTransform* transform = CNumberTransform::Create();
    CFilterHarness harness(transform);
    harness.Source()->AddStream(u"Output", {CTestSource::VideoType(2, 2)},
                                CTestSource::NumberedFrames(100, 16, 1));
    IGraphBuilder* graph = harness.Graph();
    CTestSink* stranger = CTestSink::Create();

    graph->AddFilter(harness.Source(), u"Source");
    graph->AddFilter(transform, u"Transform");
    graph->AddFilter(harness.Sink(), u"Sink");
    IPin* sourceOut = FindFilterPin(harness.Source(), PINDIR_OUTPUT);
    IPin* transformIn = FindFilterPin(transform, PINDIR_INPUT);
    IPin* transformOut = FindFilterPin(transform, PINDIR_OUTPUT);
    IPin* sinkIn = FindFilterPin(harness.Sink(), PINDIR_INPUT);
    IPin* strangerIn = FindFilterPin(stranger, PINDIR_INPUT);

    EXPECT_EQ(graph->ConnectDirect(sourceOut, strangerIn, nullptr), VFW_E_NOT_IN_GRAPH);
    EXPECT_EQ(graph->ConnectDirect(transformIn, sourceOut, nullptr), VFW_E_INVALID_DIRECTION);
    // A transform's output waits for its input.
    EXPECT_TRUE(FAILED(graph->ConnectDirect(transformOut, sinkIn, nullptr)));
    ASSERT_EQ(graph->ConnectDirect(sourceOut, transformIn, nullptr), S_OK);
    EXPECT_EQ(graph->ConnectDirect(sourceOut, transformIn, nullptr), VFW_E_ALREADY_CONNECTED);
    ASSERT_EQ(graph->Connect(transformOut, sinkIn), S_OK);
    AM_MEDIA_TYPE type;
    ASSERT_EQ(sinkIn->ConnectionMediaType(&type), S_OK);
    EXPECT_TRUE(CMediaType(type) == CTestSource::VideoType(2, 2));
    FreeMediaType(type);

    ASSERT_TRUE(SUCCEEDED(harness.Control()->Run()));
    EXPECT_EQ(graph->Disconnect(sinkIn), VFW_E_NOT_STOPPED);
    EXPECT_EQ(sinkIn->Disconnect(), VFW_E_NOT_STOPPED);
    EXPECT_EQ(graph->Reconnect(sinkIn), VFW_E_NOT_STOPPED);
    EXPECT_EQ(graph->RemoveFilter(harness.Sink()), VFW_E_NOT_STOPPED);
    IMediaFilter* media = Query<IMediaFilter>(graph);
    EXPECT_EQ(media->SetSyncSource(nullptr), VFW_E_NOT_STOPPED);
    ASSERT_EQ(harness.Control()->Stop(), S_OK);

    // Reconnecting keeps the connection; disconnecting through the graph takes one side only.
    EXPECT_EQ(graph->Reconnect(sinkIn), S_OK);
    IPin* peer = nullptr;
    ASSERT_EQ(sinkIn->ConnectedTo(&peer), S_OK);
    EXPECT_EQ(peer, transformOut);
    peer->Release();
    EXPECT_EQ(graph->Disconnect(sinkIn), S_OK);
    EXPECT_EQ(sinkIn->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
    ASSERT_EQ(transformOut->ConnectedTo(&peer), S_OK);
    peer->Release();
    EXPECT_EQ(graph->Disconnect(transformOut), S_OK);
    EXPECT_EQ(graph->Disconnect(transformOut), S_FALSE);

    media->Release();
    for (IPin* pin : {sourceOut, transformIn, transformOut, sinkIn, strangerIn})
        pin->Release();
    stranger->Release();
    transform->Release();
}

TEST(Graph, EachEventIsAnnouncedToTheNotifyWindowAndEventsBehindCompletionWait)
{
    IGraphBuilder* graph = NewGraph();
    IMediaEventEx* events = Query<IMediaEventEx>(graph);
    IMediaEventSink* sink = Query<IMediaEventSink>(graph);
    HWND window =
        CreateWindowEx(0, "STATIC", "notices", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const UINT kGraphNotify = WM_USER + 128;
    ASSERT_EQ(events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), kGraphNotify, 77), S_OK);

    // Completion straight from a filter when the graph does not count renderers.
    EXPECT_EQ(events->CancelDefaultHandling(EC_COMPLETE), S_OK);
    sink->Notify(EC_USER + 1, 1, 2);
    sink->Notify(EC_COMPLETE, S_OK, 0);
    sink->Notify(EC_USER + 2, 3, 4);
    sink->Notify(EC_REPAINT, 0, 0); // the graph's own business
    OAEVENT handle = 0;
    events->GetEventHandle(&handle);
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(handle), 0), WAIT_OBJECT_0);

    // One message per event; each drains up to and including the completion, as the graph's wrapper does.
    std::vector<LONG> handled;
    int messages = 0;
    MSG message;
    while (PeekMessage(&message, window, kGraphNotify, kGraphNotify, PM_REMOVE))
    {
        ++messages;
        EXPECT_EQ(message.lParam, 77);
        LONG code;
        LONG_PTR p1, p2;
        while (events->GetEvent(&code, &p1, &p2, 0) == S_OK)
        {
            events->FreeEventParams(code, p1, p2);
            handled.push_back(code);
            if (code == EC_COMPLETE)
                break;
        }
        if (messages == 1)
        {
            EXPECT_EQ(handled, (std::vector<LONG>{EC_USER + 1, EC_COMPLETE}));
        }
    }
    EXPECT_EQ(messages, 3);
    EXPECT_EQ(handled, (std::vector<LONG>{EC_USER + 1, EC_COMPLETE, EC_USER + 2}));
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(handle), 0), WAIT_TIMEOUT);
    LONG code;
    LONG_PTR p1, p2;
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 20), E_ABORT);

    // No notices: nothing is queued or posted.
    EXPECT_EQ(events->SetNotifyFlags(AM_MEDIAEVENT_NONOTIFY), S_OK);
    sink->Notify(EC_USER, 0, 0);
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    EXPECT_FALSE(PeekMessage(&message, window, kGraphNotify, kGraphNotify, PM_REMOVE));

    events->SetNotifyWindow(0, 0, 0);
    DestroyWindow(window);
    sink->Release();
    events->Release();
    EXPECT_EQ(graph->Release(), 0u);
}

TEST(Graph, TheClockIsPickedOnStartUnlessTheApplicationSetOne)
{
    CFilterHarness harness(nullptr);
    harness.Source()->AddStream(u"Output", {CTestSource::VideoType(2, 2)},
                                CTestSource::NumberedFrames(2, 8, 1));
    IGraphBuilder* graph = harness.Graph();
    graph->AddFilter(harness.Source(), u"Source");
    graph->AddFilter(harness.Sink(), u"Sink");
    IPin* out = FindFilterPin(harness.Source(), PINDIR_OUTPUT);
    IPin* in = FindFilterPin(harness.Sink(), PINDIR_INPUT);
    graph->ConnectDirect(out, in, nullptr);
    out->Release();
    in->Release();

    IMediaFilter* media = Query<IMediaFilter>(graph);
    IReferenceClock* clock = nullptr;
    media->GetSyncSource(&clock);
    EXPECT_EQ(clock, nullptr);
    harness.Control()->Pause();
    ASSERT_EQ(media->GetSyncSource(&clock), S_OK);
    ASSERT_NE(clock, nullptr); // the system clock
    IReferenceClock* filterClock = nullptr;
    harness.Sink()->GetSyncSource(&filterClock);
    EXPECT_EQ(filterClock, clock);
    filterClock->Release();
    clock->Release();
    harness.Control()->Stop();

    // None: the filters get none either, also after the graph runs.
    ASSERT_EQ(media->SetSyncSource(nullptr), S_OK);
    ASSERT_EQ(harness.RunToCompletion(10000), S_OK);
    media->GetSyncSource(&clock);
    EXPECT_EQ(clock, nullptr);
    harness.Sink()->GetSyncSource(&filterClock);
    EXPECT_EQ(filterClock, nullptr);
    media->Release();
}

TEST(Graph, SeekingAndTheRendererInterfacesNeedAFilterThatHasThem)
{
    IGraphBuilder* graph = NewGraph();
    IMediaSeeking* seeking = Query<IMediaSeeking>(graph);
    LONGLONG duration = 0;
    EXPECT_EQ(seeking->GetDuration(&duration), E_NOTIMPL);
    IVideoWindow* video = Query<IVideoWindow>(graph);
    EXPECT_EQ(video->put_Owner(0), E_NOINTERFACE);
    IBasicVideo* basic = Query<IBasicVideo>(graph);
    LONG width = 0, height = 0;
    EXPECT_EQ(basic->GetVideoSize(&width, &height), E_NOINTERFACE);
    IBasicAudio* audio = Query<IBasicAudio>(graph);
    EXPECT_EQ(audio->put_Volume(-100), E_NOINTERFACE);
    CVolumeFilter* volume = new CVolumeFilter;
    graph->AddFilter(volume, u"Volume");
    EXPECT_EQ(audio->put_Volume(-100), S_OK);
    LONG level = 0;
    EXPECT_EQ(audio->get_Volume(&level), S_OK);
    EXPECT_EQ(level, -100);
    audio->Release();
    graph->RemoveFilter(volume);
    volume->Release();

    // A source and a renderer: positions go to the source and stay while the graph is stopped.
    CTestSource* source = CTestSource::Create();
    source->AddStream(u"Output", {CTestSource::VideoType(2, 2)}, CTestSource::NumberedFrames(25, 8, 400000));
    CTestSink* sink = CTestSink::Create();
    graph->AddFilter(source, u"Source");
    graph->AddFilter(sink, u"Sink");
    IPin* out = FindFilterPin(source, PINDIR_OUTPUT);
    IPin* in = FindFilterPin(sink, PINDIR_INPUT);
    ASSERT_EQ(graph->ConnectDirect(out, in, nullptr), S_OK);
    ASSERT_EQ(seeking->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 10000000);
    LONGLONG position = 4000000;
    ASSERT_EQ(seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning | AM_SEEKING_ReturnTime,
                                    nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    LONGLONG current = 0;
    ASSERT_EQ(seeking->GetCurrentPosition(&current), S_OK);
    EXPECT_EQ(current, 4000000);
    IMediaSeeking* upstream = nullptr;
    out->QueryInterface(IID_PPV_ARGS(&upstream));
    upstream->GetCurrentPosition(&current);
    EXPECT_EQ(current, 4000000);
    upstream->Release();
    LONGLONG relative = 1000000;
    ASSERT_EQ(seeking->SetPositions(&relative, AM_SEEKING_RelativePositioning | AM_SEEKING_ReturnTime,
                                    nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    EXPECT_EQ(relative, 5000000);
    DWORD capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanPlayBackwards;
    EXPECT_EQ(seeking->CheckCapabilities(&capabilities), S_FALSE);
    EXPECT_EQ(capabilities, DWORD(AM_SEEKING_CanSeekAbsolute));
    out->Release();
    in->Release();

    basic->Release();
    video->Release();
    seeking->Release();
    EXPECT_EQ(graph->Release(), 0u);
    sink->Release();
    source->Release();
}

TEST(Graph, AddSourceFilterLoadsTheFileIntoTheAsyncReader)
{
    IGraphBuilder* graph = NewGraph();
    IBaseFilter* filter = nullptr;
    EXPECT_EQ(graph->AddSourceFilter(u"/nonexistent/clip.avi", nullptr, &filter), VFW_E_NOT_FOUND);
    EXPECT_EQ(filter, nullptr);

    char path[] = "/tmp/dshow-source-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "RIFF", 4), 4);
    close(fd);
    std::u16string wide(path, path + std::string(path).size());

    // Until the platform has its async file source, a stand-in of the test's serves the class.
    com::RegisterPlatformClasses(StandInClassObject);
    ASSERT_EQ(graph->AddSourceFilter(wide.c_str(), nullptr, &filter), S_OK);
    EXPECT_EQ(NameOf(filter), wide); // named after the file
    IFileSourceFilter* file = nullptr;
    ASSERT_EQ(filter->QueryInterface(IID_PPV_ARGS(&file)), S_OK);
    LPOLESTR loaded = nullptr;
    ASSERT_EQ(file->GetCurFile(&loaded, nullptr), S_OK);
    EXPECT_EQ(std::u16string(loaded), wide);
    CoTaskMemFree(loaded);
    file->Release();
    IBaseFilter* found = nullptr;
    ASSERT_EQ(graph->FindFilterByName(wide.c_str(), &found), S_OK);
    EXPECT_EQ(found, filter);
    found->Release();
    filter->Release();
    com::RevokePlatformClasses(StandInClassObject);
    unlink(path);
    EXPECT_EQ(graph->Release(), 0u);
}
