// The graph wrapper over a graph of the runtime's test filters: its interfaces and seeker, state changes
// and their broadcasts, seeking in seconds, and the completion protocol of HandleEvent.

#include "GraphFixture.h"

#include "win32/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
std::vector<int> FrameNumbers(CTestSink* sink)
{
    std::vector<int> numbers;
    for (const SReceivedSample& sample : sink->Samples())
        numbers.push_back(CTestSource::FrameNumber(sample.data.data(), sample.data.size()));
    return numbers;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> numbers;
    for (int n = from; n < to; ++n)
        numbers.push_back(n);
    return numbers;
}
} // namespace

TEST(DirectShowGraph, CreateOnceAndReleaseAnnounceTheSeeker)
{
    CDirectShowGraph graph;
    CRecorder recorder;
    graph.AddListener(&recorder);
    EXPECT_EQ(graph.GetGraph(), nullptr);
    EXPECT_FALSE(graph.Play());
    EXPECT_FALSE(graph.IsStopped());
    double seconds = -1;
    EXPECT_FALSE(graph.GetDuration(seconds));

    ASSERT_TRUE(graph.Create());
    EXPECT_NE(graph.GetGraph(), nullptr);
    EXPECT_TRUE(graph.SeekerConnected());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].msg, MessageSeekerConnected);
    EXPECT_EQ(recorder.messages[0].a, &graph);
    EXPECT_TRUE(graph.IsStopped());

    IGraphBuilder* first = graph.GetGraph();
    EXPECT_FALSE(graph.Create()); // one manager per graph
    EXPECT_EQ(graph.GetGraph(), first);

    graph.Release();
    EXPECT_EQ(graph.GetGraph(), nullptr);
    EXPECT_FALSE(graph.SeekerConnected());
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].msg, MessageSeekerDisconnected);
    EXPECT_TRUE(graph.Create()); // made anew
}

TEST(DirectShowGraph, StateChangesReachTheControlOnceAndSamplesCrossThreads)
{
    SWrappedGraph g(50);
    g.stream->SetRepeat(true); // no end: the graph keeps running
    CRecorder recorder;
    g.graph->AddListener(&recorder);

    EXPECT_FALSE(g.graph->Stop()); // stopped already: nothing reaches the control
    EXPECT_EQ(recorder.Count(MessageGraphStateChanged), 0);

    EXPECT_TRUE(g.graph->Pause());
    EXPECT_TRUE(g.graph->IsPaused());
    EXPECT_FALSE(g.graph->Pause());
    EXPECT_TRUE(g.graph->Play());
    EXPECT_TRUE(g.graph->IsPlaying());
    EXPECT_FALSE(g.graph->IsPaused());
    EXPECT_FALSE(g.graph->Play());
    // On the graph's clock: a frame every 40 ms.
    ASSERT_TRUE(g.sink.Sink()->WaitForSamples(5, 5000));

    // Stopping with samples in flight: the streaming threads are joined before Stop returns.
    EXPECT_TRUE(g.graph->Stop());
    EXPECT_TRUE(g.graph->IsStopped());
    EXPECT_EQ(recorder.Count(MessageGraphStateChanged), 3);
    for (const CRecorder::SMessage& m : recorder.messages)
        EXPECT_EQ(m.a, nullptr);

    // The transform's work arrived, in order, from a thread of the source's.
    std::vector<SReceivedSample> samples = g.sink.Sink()->Samples();
    ASSERT_GE(samples.size(), 5u);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        EXPECT_EQ(CTestSource::FrameNumber(samples[i].data.data(), samples[i].data.size()), int(i) + 1);
        EXPECT_NE(samples[i].thread, GetCurrentThreadId());
    }
}

TEST(DirectShowGraph, TimesAreSecondsAndTheSeekerCanBeTakenFromAPin)
{
    SWrappedGraph g(10); // 0.4 s
    double duration = 0, position = -1;
    ASSERT_TRUE(g.graph->GetDuration(duration));
    EXPECT_DOUBLE_EQ(duration, 0.4);

    // A seek lands on the frame at that time: frames 6 to 9 (numbered one up by the transform).
    g.graph->SetPosition(0.24);
    ASSERT_TRUE(g.graph->GetPosition(position));
    EXPECT_NEAR(position, 0.24, 1e-9);
    g.graph->TurnOffReferenceClock();
    ASSERT_TRUE(g.graph->Play());
    ASSERT_TRUE(g.WaitForCompletion(5000));
    EXPECT_EQ(FrameNumbers(g.sink.Sink()), Range(7, 11));
    g.graph->HandleEvent(0, 0); // takes the completion, stops and rewinds

    // A span shorter than what is left: the stop lands that far after the position.
    g.sink.Sink()->Clear();
    g.graph->SetPosition(0.08);
    g.graph->SetPlayDuration(0.12);
    double span = 0;
    ASSERT_TRUE(g.graph->GetPlayDuration(span));
    EXPECT_NEAR(span, 0.12, 1e-7);
    ASSERT_TRUE(g.graph->Play());
    ASSERT_TRUE(g.WaitForCompletion(5000));
    EXPECT_EQ(FrameNumbers(g.sink.Sink()), Range(3, 6));
    g.graph->HandleEvent(0, 0);

    // A span reaching past the end changes nothing.
    g.graph->SetPosition(0.32);
    double before = 0, after = 0;
    ASSERT_TRUE(g.graph->GetPlayDuration(before));
    g.graph->SetPlayDuration(0.2);
    ASSERT_TRUE(g.graph->GetPlayDuration(after));
    EXPECT_DOUBLE_EQ(after, before);

    // The source pin's own seeker in place of the graph's; once it is gone nothing is read.
    CRecorder recorder;
    g.graph->AddListener(&recorder);
    g.graph->ReconnectSeeker(g.source.GetOutputPin());
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].msg, MessageSeekerDisconnected);
    EXPECT_EQ(recorder.messages[1].msg, MessageSeekerConnected);
    duration = 0;
    ASSERT_TRUE(g.graph->GetDuration(duration));
    EXPECT_DOUBLE_EQ(duration, 0.4);
    g.graph->DisconnectSeeker();
    duration = -1;
    EXPECT_FALSE(g.graph->GetDuration(duration));
    EXPECT_EQ(duration, -1);
    EXPECT_FALSE(g.graph->SeekerConnected());
}

namespace
{
// The events still queued, in order.
std::vector<LONG> Queued(IMediaEventEx* events)
{
    std::vector<LONG> codes;
    LONG code = 0;
    LONG_PTR param1 = 0, param2 = 0;
    while (events->GetEvent(&code, &param1, &param2, 0) == S_OK)
    {
        codes.push_back(code);
        events->FreeEventParams(code, param1, param2);
    }
    return codes;
}
} // namespace

TEST(DirectShowGraph, ACompletionNobodyHandlesStopsAndRewindsAndLaterEventsWait)
{
    SWrappedGraph g(5);
    CRecorder recorder;
    LONG flagOnEntry = -1;
    recorder.onMessage = [&](LONG msg, const void* a, const void*)
    {
        if (msg == MessageGraphComplete)
            flagOnEntry = *static_cast<const LONG*>(a);
    };
    g.graph->AddListener(&recorder);
    g.Post(EC_USER + 1);
    g.graph->TurnOffReferenceClock();
    ASSERT_TRUE(g.graph->Play());
    ASSERT_TRUE(g.WaitForCompletion(5000));
    g.Post(EC_USER + 2);
    recorder.messages.clear();

    g.graph->HandleEvent(0, 0);
    EXPECT_EQ(recorder.Count(MessageGraphComplete), 1);
    EXPECT_EQ(flagOnEntry, 0);
    // Stopped by the graph itself, and at the start again.
    EXPECT_TRUE(g.graph->IsStopped());
    EXPECT_EQ(recorder.Count(MessageGraphStateChanged), 1);
    double position = -1;
    ASSERT_TRUE(g.graph->GetPosition(position));
    EXPECT_EQ(position, 0);
    // Up to and including the completion: the event behind it is the next message's.
    std::vector<LONG> left = Queued(g.Events());
    EXPECT_EQ(std::count(left.begin(), left.end(), EC_USER + 1), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), EC_COMPLETE), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), EC_USER + 2), 1);

    // An empty queue broadcasts nothing.
    g.graph->HandleEvent(0, 0);
    EXPECT_EQ(recorder.Count(MessageGraphComplete), 1);
}

TEST(DirectShowGraph, AHandledCompletionLeavesTheGraphToItsListener)
{
    SWrappedGraph g(5);
    CRecorder recorder;
    recorder.onMessage = [](LONG msg, const void* a, const void*)
    {
        if (msg == MessageGraphComplete)
            *static_cast<LONG*>(const_cast<void*>(a)) = 1;
    };
    g.graph->AddListener(&recorder);
    g.graph->TurnOffReferenceClock();
    ASSERT_TRUE(g.graph->Play());
    ASSERT_TRUE(g.WaitForCompletion(5000));
    recorder.messages.clear();
    g.graph->HandleEvent(0, 0);
    EXPECT_EQ(recorder.Count(MessageGraphComplete), 1);
    EXPECT_TRUE(g.graph->IsPlaying());
    EXPECT_EQ(recorder.Count(MessageGraphStateChanged), 0);
}

TEST(DirectShowGraph, AListenerMayDestroyTheGraphInsideTheCompletion)
{
    auto* g = new SWrappedGraph(5);
    CDirectShowGraph* graph = g->graph;
    CRecorder recorder;
    recorder.onMessage = [&](LONG msg, const void* a, const void*)
    {
        if (msg != MessageGraphComplete)
            return;
        *static_cast<LONG*>(const_cast<void*>(a)) = 1;
        delete g; // stops, releases the wrappers and deletes the graph
        g = nullptr;
    };
    graph->AddListener(&recorder);
    graph->TurnOffReferenceClock();
    ASSERT_TRUE(graph->Play());
    ASSERT_TRUE(g->WaitForCompletion(5000));
    graph->HandleEvent(0, 0); // returns without touching the deleted graph
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(recorder.Count(MessageGraphComplete), 1);
    EXPECT_EQ(recorder.GetBroadcasterCount(), 0);
}
