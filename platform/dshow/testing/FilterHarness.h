#pragma once

// One filter under test in a graph of its own: the test source feeds the filter's first input pin and the
// test sink takes its first output pin (a filter without input pins is fed nothing; one without output
// pins is its own renderer). The graph runs without a clock unless asked, so samples flow as fast as the
// filter takes them. COM must be initialised on the calling thread.
//
//     CFilterHarness harness(filter);
//     harness.Source()->AddStream(u"Output", {type}, CTestSource::NumberedFrames(10, 64, 400000));
//     ASSERT_EQ(harness.Connect(), S_OK);
//     ASSERT_EQ(harness.RunToCompletion(5000), S_OK);
//     auto samples = harness.Sink()->Samples();

#include "dshow/Control.h"
#include "dshow/testing/TestSink.h"
#include "dshow/testing/TestSource.h"

class CFilterHarness
{
public:
    // The filter is referenced; sinkTypes are the major types the sink accepts (any when empty).
    explicit CFilterHarness(IBaseFilter* filter, std::vector<GUID> sinkTypes = {});
    ~CFilterHarness();
    CFilterHarness(const CFilterHarness&) = delete;
    CFilterHarness& operator=(const CFilterHarness&) = delete;

    CTestSource* Source() { return mSource; }
    CTestSink* Sink() { return mSink; }
    IGraphBuilder* Graph() { return mGraph; }
    IMediaControl* Control() { return mControl; }
    IMediaEventEx* Events() { return mEvents; }

    // Adds the three filters and connects source -> filter -> sink (the types as given, or negotiated).
    HRESULT Connect(const AM_MEDIA_TYPE* inputType = nullptr, const AM_MEDIA_TYPE* outputType = nullptr);
    // Keeps the graph's clock (the default is none: as fast as possible).
    void UseClock(bool use) { mUseClock = use; }

    // Runs until the graph's EC_COMPLETE; an error event ends it with that error, the time-out with
    // VFW_E_TIMEOUT. The graph is stopped afterwards either way.
    HRESULT RunToCompletion(DWORD milliseconds);
    // The next event of the graph within the time; E_ABORT when none came.
    HRESULT NextEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, DWORD milliseconds);

private:
    IBaseFilter* mFilter;
    CTestSource* mSource;
    CTestSink* mSink;
    IGraphBuilder* mGraph = nullptr;
    IMediaControl* mControl = nullptr;
    IMediaEventEx* mEvents = nullptr;
    bool mUseClock = false;
};

// A pin of a filter by direction and position among the pins of that direction; referenced, or null.
IPin* FindFilterPin(IBaseFilter* filter, PIN_DIRECTION direction, int index = 0);
