// A graph of test filters on the base classes (a source pushing numbered frames, a transform, a sink)
// runs, pauses, stops, seeks and completes, with the samples crossing real threads.

#include "com/ClassRegistry.h"
#include "dshow/Events.h"
#include "dshow/testing/FilterHarness.h"
#include "TestFilters.h"
#include "win32/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
const REFERENCE_TIME kFrame = 400000; // 40 ms

// The graph of the harness around a transform that adds one to every frame number.
struct SNumberGraph
{
    explicit SNumberGraph(int frames, REFERENCE_TIME duration = kFrame)
        : transform(CNumberTransform::Create()), harness(transform)
    {
        stream = harness.Source()->AddStream(u"Output", {CTestSource::VideoType(4, 4)},
                                             CTestSource::NumberedFrames(frames, 64, duration));
    }
    ~SNumberGraph() { transform->Release(); }

    FILTER_STATE State(DWORD milliseconds = 0, HRESULT* result = nullptr)
    {
        OAFilterState state = -1;
        HRESULT hr = harness.Control()->GetState(LONG(milliseconds), &state);
        if (result)
            *result = hr;
        return FILTER_STATE(state);
    }

    CNumberTransform* transform;
    CFilterHarness harness;
    CTestSourceStream* stream;
};

int Number(const SReceivedSample& sample)
{
    return CTestSource::FrameNumber(sample.data.data(), sample.data.size());
}
} // namespace

TEST(Streaming, FramesCrossTheThreadsInOrderAndTheGraphCompletes)
{
    SNumberGraph graph(20);
    ASSERT_EQ(graph.harness.Connect(), S_OK);
    ASSERT_EQ(graph.harness.RunToCompletion(10000), S_OK);

    std::vector<SReceivedSample> samples = graph.harness.Sink()->Samples();
    ASSERT_EQ(samples.size(), 20u);
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(Number(samples[size_t(i)]), i + 1) << i; // through the transform
        EXPECT_EQ(samples[size_t(i)].start, i * kFrame);
        EXPECT_EQ(samples[size_t(i)].stop, (i + 1) * kFrame);
        EXPECT_EQ(samples[size_t(i)].data.size(), 64u);
        EXPECT_EQ(samples[size_t(i)].discontinuity, i == 0); // the segment's first
        EXPECT_EQ(samples[size_t(i)].thread, samples[0].thread);
    }
    // One streaming thread of the source's, not the test's, carries them through the transform.
    EXPECT_NE(samples[0].thread, GetCurrentThreadId());
    EXPECT_EQ(graph.transform->Threads(), std::set<DWORD>{samples[0].thread});
    EXPECT_EQ(graph.harness.Sink()->EndOfStreamCount(), 1);
    std::vector<SSegment> segments = graph.harness.Sink()->Segments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].start, 0);
    EXPECT_EQ(segments[0].stop, 20 * kFrame);

    // Once more from the start: the graph runs again after a rewind.
    graph.harness.Sink()->Clear();
    LONGLONG zero = 0;
    IMediaSeeking* seeking = nullptr;
    ASSERT_EQ(graph.harness.Graph()->QueryInterface(IID_PPV_ARGS(&seeking)), S_OK);
    ASSERT_EQ(seeking->SetPositions(&zero, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    seeking->Release();
    ASSERT_EQ(graph.harness.RunToCompletion(10000), S_OK);
    EXPECT_EQ(graph.harness.Sink()->SampleCount(), 20u);
}

TEST(Streaming, APausedGraphWaitsUntilTheRendererHoldsItsFirstSample)
{
    SNumberGraph graph(5);
    graph.stream->SetStartDelay(300);
    graph.harness.UseClock(true);
    ASSERT_EQ(graph.harness.Connect(), S_OK);
    IMediaControl* control = graph.harness.Control();

    EXPECT_EQ(control->Pause(), S_FALSE);
    HRESULT hr;
    EXPECT_EQ(graph.State(0, &hr), State_Paused);
    EXPECT_EQ(hr, VFW_S_STATE_INTERMEDIATE);
    EXPECT_EQ(graph.State(10000, &hr), State_Paused);
    EXPECT_EQ(hr, S_OK);
    // Held, not shown: presenting waits for the run.
    EXPECT_EQ(graph.harness.Sink()->FirstSampleCount(), 1);
    EXPECT_EQ(graph.harness.Sink()->SampleCount(), 0u);
    EXPECT_EQ(control->Pause(), S_OK);

    EXPECT_EQ(control->Run(), S_OK);
    EXPECT_TRUE(graph.harness.Sink()->WaitForEndOfStream(10000));
    LONG code;
    LONG_PTR p1, p2;
    ASSERT_EQ(graph.harness.NextEvent(&code, &p1, &p2, 10000), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_EQ(graph.harness.Sink()->SampleCount(), 5u);
    EXPECT_EQ(control->Stop(), S_OK);
    EXPECT_EQ(graph.State(), State_Stopped);
}

TEST(Streaming, OnTheClockNoSampleIsPresentedBeforeItsTime)
{
    SNumberGraph graph(8, 200000); // 20 ms frames
    graph.harness.UseClock(true);
    ASSERT_EQ(graph.harness.Connect(), S_OK);
    ASSERT_EQ(graph.harness.RunToCompletion(10000), S_OK);
    std::vector<SReceivedSample> samples = graph.harness.Sink()->Samples();
    ASSERT_EQ(samples.size(), 8u);
    for (const SReceivedSample& sample : samples)
    {
        ASSERT_TRUE(sample.streamTimeKnown);
        EXPECT_GE(sample.streamTime, sample.start);
    }
}

TEST(Streaming, StoppingWithSamplesInFlightNeitherDeadlocksNorLeaks)
{
    LONG before = CBaseObject::ObjectsActive();
    {
        SNumberGraph graph(10);
        graph.stream->SetRepeat(true); // a stream without end
        graph.harness.Sink()->SetPresentDelay(1);
        ASSERT_EQ(graph.harness.Connect(), S_OK);
        IMediaControl* control = graph.harness.Control();
        for (int round = 0; round < 10; ++round)
        {
            size_t seen = graph.harness.Sink()->SampleCount();
            ASSERT_TRUE(SUCCEEDED(control->Run()));
            ASSERT_TRUE(graph.harness.Sink()->WaitForSamples(seen + 3, 10000));
            if (round % 3 == 1)
            {
                EXPECT_EQ(control->Pause(), S_OK); // a paused graph with a sample held stops too
            }
            ASSERT_EQ(control->Stop(), S_OK);
            EXPECT_EQ(graph.State(), State_Stopped);
        }
        // Every round streamed, past the end of the frames given (the stream repeats them).
        EXPECT_GE(graph.harness.Sink()->SampleCount(), 30u);
    }
    EXPECT_EQ(CBaseObject::ObjectsActive(), before);
}

TEST(Streaming, SeekingARunningGraphFlushesAndRestartsFromThere)
{
    SNumberGraph graph(50); // two seconds
    graph.harness.UseClock(true);
    ASSERT_EQ(graph.harness.Connect(), S_OK);
    CTestSink* sink = graph.harness.Sink();
    ASSERT_TRUE(SUCCEEDED(graph.harness.Control()->Run()));
    ASSERT_TRUE(sink->WaitForSamples(2, 10000));

    IMediaSeeking* seeking = nullptr;
    ASSERT_EQ(graph.harness.Graph()->QueryInterface(IID_PPV_ARGS(&seeking)), S_OK);
    LONGLONG target = 40 * kFrame;
    ASSERT_EQ(
        seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_OK);
    EXPECT_EQ(graph.State(), State_Running);
    EXPECT_EQ(sink->BeginFlushCount(), 1);
    EXPECT_EQ(sink->EndFlushCount(), 1);

    LONG code;
    LONG_PTR p1, p2;
    ASSERT_EQ(graph.harness.NextEvent(&code, &p1, &p2, 10000), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    std::vector<SReceivedSample> samples = sink->Samples();
    // After the seek: frames 40 to 49 (plus one), times from 0 in the new segment.
    auto first = std::find_if(samples.begin(), samples.end(),
                              [](const SReceivedSample& s) { return Number(s) == 41; });
    ASSERT_NE(first, samples.end());
    EXPECT_EQ(first->start, 0);
    EXPECT_TRUE(first->discontinuity);
    EXPECT_EQ(samples.end() - first, 10);
    for (auto it = first; it != samples.end(); ++it)
        EXPECT_EQ(Number(*it), 41 + int(it - first));
    EXPECT_LT(samples.size(), 25u); // most of the first part was skipped
    std::vector<SSegment> segments = sink->Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[1].start, target);

    // A paused graph sought shows the new position's frame and stays paused.
    ASSERT_EQ(graph.harness.Control()->Pause(), S_OK);
    int firstSamples = sink->FirstSampleCount();
    target = 10 * kFrame;
    ASSERT_EQ(
        seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_OK);
    HRESULT hr;
    EXPECT_EQ(graph.State(10000, &hr), State_Paused);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(sink->FirstSampleCount(), firstSamples + 1);
    LONGLONG position = 0;
    ASSERT_EQ(seeking->GetCurrentPosition(&position), S_OK);
    EXPECT_EQ(position, target);
    LONGLONG duration = 0;
    ASSERT_EQ(seeking->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 50 * kFrame);
    seeking->Release();
    graph.harness.Control()->Stop();
}

TEST(Streaming, CompletionWaitsForEveryRenderer)
{
    CTestSource* source = CTestSource::Create();
    source->AddStream(u"Video", {CTestSource::VideoType(2, 2)}, CTestSource::NumberedFrames(3, 16, kFrame));
    CMediaType audioType(&MEDIATYPE_Audio);
    audioType.SetSubtype(&MEDIASUBTYPE_PCM);
    audioType.SetFormatType(&FORMAT_None);
    CTestSourceStream* audio =
        source->AddStream(u"Audio", {audioType}, CTestSource::NumberedFrames(30, 16, kFrame));
    audio->SetStartDelay(200); // the audio ends well after the video
    CTestSink* videoSink = CTestSink::Create({MEDIATYPE_Video});
    CTestSink* audioSink = CTestSink::Create({MEDIATYPE_Audio});

    IGraphBuilder* graph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)), S_OK);
    graph->AddFilter(source, u"Source");
    graph->AddFilter(videoSink, u"Video");
    graph->AddFilter(audioSink, u"Audio");
    IPin* videoOut = FindFilterPin(source, PINDIR_OUTPUT, 0);
    IPin* audioOut = FindFilterPin(source, PINDIR_OUTPUT, 1);
    IPin* videoIn = FindFilterPin(videoSink, PINDIR_INPUT);
    IPin* audioIn = FindFilterPin(audioSink, PINDIR_INPUT);
    EXPECT_EQ(graph->ConnectDirect(videoOut, audioIn, nullptr), VFW_E_NO_ACCEPTABLE_TYPES);
    ASSERT_EQ(graph->ConnectDirect(videoOut, videoIn, nullptr), S_OK);
    ASSERT_EQ(graph->ConnectDirect(audioOut, audioIn, nullptr), S_OK);
    for (IPin* pin : {videoOut, audioOut, videoIn, audioIn})
        pin->Release();

    IMediaFilter* media = nullptr;
    graph->QueryInterface(IID_PPV_ARGS(&media));
    media->SetSyncSource(nullptr);
    media->Release();
    IMediaControl* control = nullptr;
    IMediaEventEx* events = nullptr;
    graph->QueryInterface(IID_PPV_ARGS(&control));
    graph->QueryInterface(IID_PPV_ARGS(&events));
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    LONG code;
    LONG_PTR p1, p2;
    ASSERT_EQ(events->GetEvent(&code, &p1, &p2, 10000), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_EQ(p1, S_OK);
    // The one completion of the graph comes after both streams ended.
    EXPECT_EQ(videoSink->EndOfStreamCount(), 1);
    EXPECT_EQ(audioSink->EndOfStreamCount(), 1);
    EXPECT_EQ(audioSink->SampleCount(), 30u);
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 100), E_ABORT);
    control->Stop();

    control->Release();
    events->Release();
    graph->Release();
    videoSink->Release();
    audioSink->Release();
    source->Release();
}

TEST(Streaming, ASourceErrorEndsTheStreamWithAnErrorEvent)
{
    SNumberGraph graph(10);
    graph.stream->FailAt(3, E_OUTOFMEMORY);
    ASSERT_EQ(graph.harness.Connect(), S_OK);
    ASSERT_TRUE(SUCCEEDED(graph.harness.Control()->Run()));
    // The stream still ends downstream, after the error was reported.
    EXPECT_TRUE(graph.harness.Sink()->WaitForEndOfStream(10000));
    LONG code;
    LONG_PTR p1, p2;
    ASSERT_EQ(graph.harness.NextEvent(&code, &p1, &p2, 10000), S_OK);
    EXPECT_EQ(code, EC_ERRORABORT);
    EXPECT_EQ(HRESULT(p1), E_OUTOFMEMORY);
    ASSERT_EQ(graph.harness.NextEvent(&code, &p1, &p2, 10000), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_EQ(graph.harness.Sink()->SampleCount(), 3u);
    graph.harness.Control()->Stop();
}

TEST(Streaming, AnInPlaceFilterChangesSamplesWhereTheyAre)
{
    CNumberInPlace* filter = CNumberInPlace::Create();
    {
        CFilterHarness harness(filter);
        CTestSourceStream* stream = harness.Source()->AddStream(u"Output", {CTestSource::VideoType(4, 4)},
                                                                CTestSource::NumberedFrames(6, 32, kFrame));
        ASSERT_EQ(harness.Connect(), S_OK);
        ASSERT_EQ(harness.RunToCompletion(10000), S_OK);
        std::vector<SReceivedSample> samples = harness.Sink()->Samples();
        ASSERT_EQ(samples.size(), 6u);
        std::vector<const BYTE*> filled = stream->FilledBuffers();
        for (size_t i = 0; i < samples.size(); ++i)
        {
            EXPECT_EQ(Number(samples[i]), int(i) + 1);
            EXPECT_EQ(samples[i].buffer, filled[i]) << "copied on the way";
        }
    }
    filter->Release();
}

TEST(Streaming, ATypeChangeInASampleIsCheckedByThePinThatReceivesIt)
{
    CTestSink* sink = CTestSink::Create({MEDIATYPE_Video});
    {
        std::vector<STestSample> frames = CTestSource::NumberedFrames(4, 16, kFrame);
        frames[1].typeChange = std::make_shared<CMediaType>(CTestSource::VideoType(8, 8));
        CMediaType audio(&MEDIATYPE_Audio);
        frames[3].typeChange = std::make_shared<CMediaType>(audio);

        CFilterHarness harness(sink);
        harness.Source()->AddStream(u"Output", {CTestSource::VideoType(4, 4)}, frames);
        ASSERT_EQ(harness.Connect(), S_OK);
        EXPECT_EQ(harness.RunToCompletion(10000), VFW_E_TYPE_NOT_ACCEPTED);
        std::vector<SReceivedSample> samples = sink->Samples();
        ASSERT_EQ(samples.size(), 3u);
        ASSERT_TRUE(samples[1].typeChange);
        EXPECT_TRUE(*samples[1].typeChange == CTestSource::VideoType(8, 8));
        EXPECT_FALSE(samples[2].typeChange);
    }
    sink->Release();
}
