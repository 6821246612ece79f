#pragma once

// Wrappers of the test filters in the three pin layouts, a listener that records what a graph
// broadcasts, and a graph of source, transform and sink built through the wrappers.

#include "TestClasses.h"

#include "graphkit/DirectShowGraph.h"
#include "graphkit/InOutFilter.h"
#include "graphkit/InputFilter.h"
#include "graphkit/SinkFilter.h"

#include "corekit/Listener.h"
#include "dshow/base/WideText.h"
#include "ui/TestHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Whether the graph holds a filter of that name.
inline bool InGraph(CDirectShowGraph& graph, const char* name)
{
    IBaseFilter* filter = nullptr;
    HRESULT hr = graph.GetGraph()->FindFilterByName(dshowbase::Widen(name).c_str(), &filter);
    if (filter)
        filter->Release();
    return hr == S_OK;
}

inline std::string PinName(IPin* pin)
{
    if (!pin)
        return "";
    PIN_INFO info;
    pin->QueryPinInfo(&info);
    if (info.pFilter)
        info.pFilter->Release();
    return dshowbase::Narrow(info.achName);
}

inline CLSID ClassOf(IBaseFilter* filter)
{
    CLSID clsid = GUID_NULL;
    if (filter)
        filter->GetClassID(&clsid);
    return clsid;
}

// Runs the UI thread's messages until the condition holds or the time passed.
inline bool PumpUntil(const std::function<bool()>& condition, int seconds = 5)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        TestProcessEvents(5);
    return condition();
}

// A registry store and per-user files of the test's own for its life (OSTREL_HOME).
class CTemporaryHome
{
public:
    CTemporaryHome()
    {
        char folder[] = "/tmp/graphkit-home-XXXXXX";
        EXPECT_NE(::mkdtemp(folder), nullptr);
        mFolder = folder;
        ::setenv("OSTREL_HOME", mFolder.c_str(), 1);
    }
    ~CTemporaryHome()
    {
        ::unsetenv("OSTREL_HOME");
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }
    CTemporaryHome(const CTemporaryHome&) = delete;
    CTemporaryHome& operator=(const CTemporaryHome&) = delete;

    const std::string& Folder() const { return mFolder; }

private:
    std::string mFolder;
};

class CTestSourceFilter : public CInputFilter
{
public:
    CTestSourceFilter(CDirectShowGraph* graph, const char* name) : CInputFilter(graph, name)
    {
        mClassId = CLSID_GraphTestSource;
    }
    // After Create: a pin of numbered video frames, 40 ms each.
    CTestSourceStream* AddFrames(LPCWSTR pin, int count)
    {
        return AsTestSource(mFilter)->AddStream(pin, {CTestSource::VideoType(8, 8)},
                                                CTestSource::NumberedFrames(count, 256, 400000));
    }
};

class CTestSinkFilter : public CSinkFilter
{
public:
    CTestSinkFilter(CDirectShowGraph* graph, const char* name) : CSinkFilter(graph, name)
    {
        mClassId = CLSID_GraphTestSink;
    }
    CTestSink* Sink() const { return AsTestSink(mFilter); }
};

class CTestTransformFilter : public CInOutFilter
{
public:
    CTestTransformFilter(CDirectShowGraph* graph, const char* name) : CInOutFilter(graph, name)
    {
        mClassId = CLSID_GraphTestTransform;
        mInputPin = new CFilterPin(this, "Input", true);
        mOutputPin = new CFilterPin(this, "Output", false);
    }
};

// What a broadcaster said, in order; an optional action runs on each message.
class CRecorder : public CListener
{
public:
    struct SMessage
    {
        LONG msg;
        const void* a;
        const void* b;
    };

    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageBroadcasterGone)
            return CListener::ListenToMessage(msg, a, b);
        messages.push_back({msg, a, b});
        if (onMessage)
            onMessage(msg, a, b);
        return true;
    }
    int Count(LONG msg) const
    {
        int count = 0;
        for (const SMessage& m : messages)
            count += m.msg == msg;
        return count;
    }

    std::vector<SMessage> messages;
    std::function<void(LONG msg, const void* a, const void* b)> onMessage;
};

// Source -> transform -> sink of `frames` numbered frames, made and connected through the wrappers.
struct SWrappedGraph
{
    explicit SWrappedGraph(int frames, CDirectShowGraph* existing = nullptr)
        : graph(existing ? existing : new CDirectShowGraph), ownsGraph(!existing), source(graph, "Source"),
          transform(graph, "Transform"), sink(graph, "Sink")
    {
        if (ownsGraph)
        {
            EXPECT_TRUE(graph->Create());
        }
        EXPECT_TRUE(source.Create());
        EXPECT_TRUE(transform.Create());
        EXPECT_TRUE(sink.Create());
        stream = source.AddFrames(u"Output", frames);
        EXPECT_TRUE(source.GetOutputPin()->Connect(transform.GetInputPin(), nullptr));
        EXPECT_TRUE(transform.GetOutputPin()->Connect(sink.GetInputPin(), nullptr));
    }
    ~SWrappedGraph()
    {
        graph->Stop();
        sink.Release();
        transform.Release();
        source.Release();
        if (ownsGraph)
            delete graph;
    }
    SWrappedGraph(const SWrappedGraph&) = delete;
    SWrappedGraph& operator=(const SWrappedGraph&) = delete;

    // The graph's events, for waiting on and adding to.
    IMediaEventEx* Events() const
    {
        IMediaEventEx* events = nullptr;
        graph->GetGraph()->QueryInterface(IID_PPV_ARGS(&events));
        events->Release(); // the graph holds it
        return events;
    }
    bool WaitForCompletion(LONG milliseconds) const
    {
        LONG code = 0;
        return Events()->WaitForCompletion(milliseconds, &code) == S_OK && code == EC_COMPLETE;
    }
    // An event of the filters' kind, queued behind whatever is there.
    void Post(LONG code, LONG_PTR param1 = 0, LONG_PTR param2 = 0) const
    {
        IMediaEventSink* sinkEvents = nullptr;
        graph->GetGraph()->QueryInterface(IID_PPV_ARGS(&sinkEvents));
        sinkEvents->Notify(code, param1, param2);
        sinkEvents->Release();
    }

    CDirectShowGraph* graph;
    bool ownsGraph;
    CTestSourceFilter source;
    CTestTransformFilter transform;
    CTestSinkFilter sink;
    CTestSourceStream* stream = nullptr;
};
