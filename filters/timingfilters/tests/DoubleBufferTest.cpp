// The double buffer between the harness's test source and a sink that records the frame numbers it
// presents: ten thousand samples in order into a sink that is slow now and then, a sink that fails, the
// end of the stream and a seek of the running graph, and other media than video. Run under
// ThreadSanitizer as well (scripts/test-tsan).

#include "filters/common/testing/FilterTesting.h"
#include "filters/timingfilters/DoubleBufferFilter.h"
#include "filters/timingfilters/timingfilters.h"

#include "com/ClassRegistry.h"
#include "dshow/Events.h"
#include "win32/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace
{
// {8C1D4E27-3B6A-4F58-9E02-7A5D1C3B9F64}
DEFINE_GUID(CLSID_RecordingSink, 0x8C1D4E27, 0x3B6A, 0x4F58, 0x9E, 0x02, 0x7A, 0x5D, 0x1C, 0x3B, 0x9F, 0x64);

// Records the number of each frame it presents, and -1 where a flush began. Slow: every so many frames
// it takes a millisecond. Failing: from the frame of that index on, every frame is refused with E_FAIL,
// which the graph hears.
class CRecordingSink : public CBaseRenderer
{
public:
    static CRecordingSink* Create(int slowEvery = 0, int failAt = -1)
    {
        HRESULT hr = S_OK;
        auto* sink = new CRecordingSink(slowEvery, failAt, &hr);
        sink->AddRef();
        return sink;
    }

    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    HRESULT DoRenderSample(IMediaSample* sample) override
    {
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        const int number = CTestSource::FrameNumber(data, size_t(sample->GetActualDataLength()));
        std::lock_guard<std::mutex> lock(mLock);
        const size_t index = mPresented++;
        if (mFailAt >= 0 && index >= size_t(mFailAt))
        {
            NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
            return E_FAIL;
        }
        if (mSlowEvery && index % mSlowEvery == 0)
            Sleep(1);
        mRecord.push_back(number);
        return S_OK;
    }
    HRESULT BeginFlush() override
    {
        {
            std::lock_guard<std::mutex> lock(mLock);
            mRecord.push_back(-1);
        }
        return CBaseRenderer::BeginFlush();
    }

    std::vector<int> Record()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mRecord;
    }
    // Every sample it was given, refused ones too.
    size_t Presented()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mPresented;
    }

private:
    CRecordingSink(int slowEvery, int failAt, HRESULT* result)
        : CBaseRenderer(CLSID_RecordingSink, "recording sink", nullptr, result),
          mSlowEvery(size_t(slowEvery)), mFailAt(failAt)
    {
    }

    const size_t mSlowEvery;
    const int mFailAt;
    std::mutex mLock;
    size_t mPresented = 0;
    std::vector<int> mRecord;
};

IBaseFilter* NewDoubleBuffer()
{
    HRESULT hr = S_OK;
    CUnknown* made = CDoubleBufferFilter::CreateInstance(nullptr, &hr);
    IBaseFilter* filter = nullptr;
    made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    return filter;
}

// A graph of the test source, the double buffer and the recording sink, without a clock.
class CBufferGraph
{
public:
    CBufferGraph(CRecordingSink* sink, std::vector<STestSample> samples, const CMediaType& type)
        : mFilter(NewDoubleBuffer()), mSource(CTestSource::Create()), mSink(sink)
    {
        mStream = mSource->AddStream(u"Output", {type}, std::move(samples));
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mGraph));
        mGraph->QueryInterface(IID_PPV_ARGS(&mControl));
        mGraph->QueryInterface(IID_PPV_ARGS(&mEvents));
        IMediaFilter* media = nullptr;
        mGraph->QueryInterface(IID_PPV_ARGS(&media));
        media->SetSyncSource(nullptr);
        media->Release();
        mGraph->AddFilter(mSource, u"Source");
        mGraph->AddFilter(mFilter, u"Double Buffer");
        mGraph->AddFilter(mSink, u"Sink");
        EXPECT_EQ(Connect(mSource, mFilter, &type), S_OK);
        EXPECT_EQ(Connect(mFilter, mSink, nullptr), S_OK);
    }
    ~CBufferGraph()
    {
        mControl->Stop();
        mControl->Release();
        mEvents->Release();
        mGraph->Release();
        mSink->Release();
        mSource->Release();
        mFilter->Release();
    }
    CBufferGraph(const CBufferGraph&) = delete;
    CBufferGraph& operator=(const CBufferGraph&) = delete;

    // Runs until the graph completes or fails, and gives that result; the graph keeps running.
    HRESULT RunUntilEvent()
    {
        HRESULT hr = mControl->Run();
        return FAILED(hr) ? hr : NextEnd();
    }
    HRESULT NextEnd()
    {
        LONG code = 0;
        LONG_PTR first = 0, second = 0;
        while (SUCCEEDED(mEvents->GetEvent(&code, &first, &second, 20000)))
        {
            mEvents->FreeEventParams(code, first, second);
            if (code == EC_COMPLETE)
                return S_OK;
            if (code == EC_ERRORABORT)
                return HRESULT(first);
        }
        return VFW_E_TIMEOUT;
    }

    IBaseFilter* mFilter;
    CTestSource* mSource;
    CTestSourceStream* mStream = nullptr;
    CRecordingSink* mSink;
    IGraphBuilder* mGraph = nullptr;
    IMediaControl* mControl = nullptr;
    IMediaEventEx* mEvents = nullptr;

private:
    HRESULT Connect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* type)
    {
        IPin* out = FindFilterPin(from, PINDIR_OUTPUT);
        IPin* in = FindFilterPin(to, PINDIR_INPUT);
        HRESULT hr = out && in ? mGraph->ConnectDirect(out, in, type) : E_FAIL;
        if (out)
            out->Release();
        if (in)
            in->Release();
        return hr;
    }
};

std::vector<int> Numbers(int from, int count)
{
    std::vector<int> numbers;
    for (int i = from; i < from + count; ++i)
        numbers.push_back(i);
    return numbers;
}
} // namespace

TEST(DoubleBuffer, DeliversEverySampleInOrderThenTheEnd)
{
    // A sink that now and then takes a millisecond: samples wait for it in both slots, and in between
    // the worker waits for samples.
    CBufferGraph graph(CRecordingSink::Create(97), CTestSource::NumberedFrames(10000, 16, 400000),
                       CTestSource::VideoType(2, 2));
    ASSERT_EQ(graph.RunUntilEvent(), S_OK);
    EXPECT_EQ(graph.mSink->Record(), Numbers(0, 10000));
}

TEST(DoubleBuffer, AFailureDownstreamStopsTheUpstream)
{
    CBufferGraph graph(CRecordingSink::Create(0, 500), CTestSource::NumberedFrames(10000, 16, 400000),
                       CTestSource::VideoType(2, 2));
    EXPECT_EQ(graph.RunUntilEvent(), E_FAIL);
    // The failure is the answer to a sample soon after it: the upstream stops there, and nothing more is
    // offered downstream. Were it lost, thousands would follow within the time.
    const DWORD until = GetTickCount() + 200;
    while (GetTickCount() < until && graph.mSink->Presented() == 501 &&
           graph.mStream->SamplesDelivered() <= 504)
        Sleep(5);
    EXPECT_EQ(graph.mSink->Presented(), 501u);
    EXPECT_LE(graph.mStream->SamplesDelivered(), 504);
    EXPECT_EQ(graph.mSink->Record(), Numbers(0, 500));
}

TEST(DoubleBuffer, SamplesAfterASeekOfTheRunningGraphAreDelivered)
{
    const int count = 1000;
    CBufferGraph graph(CRecordingSink::Create(7), CTestSource::NumberedFrames(count, 16, 400000),
                       CTestSource::VideoType(2, 2));
    IMediaSeeking* seeking = nullptr;
    ASSERT_EQ(graph.mGraph->QueryInterface(IID_PPV_ARGS(&seeking)), S_OK);
    auto seek = [&]
    {
        LONGLONG start = 0;
        EXPECT_EQ(
            seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
            S_OK);
    };
    // From the last flush on: the new stream whole, nothing of the old.
    auto sinceFlush = [&]
    {
        const std::vector<int> record = graph.mSink->Record();
        return std::vector<int>(std::find(record.rbegin(), record.rend(), -1).base(), record.end());
    };

    // After the stream has ended.
    ASSERT_EQ(graph.RunUntilEvent(), S_OK);
    seek();
    ASSERT_EQ(graph.NextEnd(), S_OK);
    EXPECT_EQ(sinceFlush(), Numbers(0, count));

    // While it streams, with samples waiting.
    seek();
    while (sinceFlush().size() < 50)
        Sleep(1);
    seek();
    ASSERT_EQ(graph.NextEnd(), S_OK);
    EXPECT_EQ(sinceFlush(), Numbers(0, count));
    seeking->Release();
}

TEST(DoubleBuffer, PassesEveryMediaTypeAndTheSamplesThemselves)
{
    CMediaType audio(&MEDIATYPE_Audio);
    audio.SetSubtype(&MEDIASUBTYPE_PCM);
    IBaseFilter* filter = NewDoubleBuffer();
    {
        CFilterHarness harness(filter);
        CTestSourceStream* stream =
            harness.Source()->AddStream(u"Output", {audio}, CTestSource::NumberedFrames(50, 4096, 100000));
        ASSERT_EQ(harness.Connect(&audio), S_OK);
        ASSERT_EQ(harness.RunToCompletion(10000), S_OK);
        const std::vector<SReceivedSample> received = harness.Sink()->Samples();
        const std::vector<const BYTE*> filled = stream->FilledBuffers();
        ASSERT_EQ(received.size(), 50u);
        for (size_t i = 0; i < received.size(); ++i)
        {
            EXPECT_EQ(CTestSource::FrameNumber(received[i].data.data(), received[i].data.size()), int(i));
            EXPECT_EQ(received[i].start, REFERENCE_TIME(i) * 100000);
            // Not copied on the way.
            EXPECT_EQ(received[i].buffer, filled[i]);
        }
    }
    filter->Release();
}

TEST(DoubleBuffer, StoppingWhileSamplesWaitLetsThemGo)
{
    // The source never ends; the sink is slow. Stopping drops what waits (the allocators must get every
    // sample back for the graph to stop and be released).
    CBufferGraph graph(CRecordingSink::Create(1), CTestSource::NumberedFrames(20, 16, 400000),
                       CTestSource::VideoType(2, 2));
    graph.mStream->SetRepeat(true);
    ASSERT_TRUE(SUCCEEDED(graph.mControl->Run()));
    while (graph.mSink->Record().size() < 30)
        Sleep(1);
    EXPECT_EQ(graph.mControl->Stop(), S_OK);
    const std::vector<int> record = graph.mSink->Record();
    for (size_t i = 0; i < record.size(); ++i)
        EXPECT_EQ(record[i], int(i % 20)) << i;
}
