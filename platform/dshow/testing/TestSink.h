#pragma once

// The test sink of the filter harness: a renderer on the base classes that keeps a copy of every sample
// it presents (data, times, flags, media type changes, the thread and the stream time it came on), counts
// ends of stream, flushes and segments, and lets a test wait for them. Samples are presented at their
// time on the graph's clock, or at once without one.

#include "dshow/base/BaseRenderer.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

struct SReceivedSample
{
    std::vector<BYTE> data;
    const BYTE* buffer = nullptr; // where the bytes were, to see whether they were copied on the way
    bool timed = false;
    bool stopValid = false;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool syncPoint = false;
    bool discontinuity = false;
    bool preroll = false;
    std::shared_ptr<CMediaType> typeChange;
    DWORD thread = 0;
    bool streamTimeKnown = false;
    REFERENCE_TIME streamTime = 0; // the graph's stream time when it was presented
};

struct SSegment
{
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    double rate;
};

class CTestSink : public CBaseRenderer
{
public:
    // A sink accepting the major types given (any when none); referenced once.
    static CTestSink* Create(std::vector<GUID> majorTypes = {});

    // Holds each sample this long before letting it go: a slow consumer.
    void SetPresentDelay(DWORD milliseconds) { mPresentDelay = milliseconds; }

    std::vector<SReceivedSample> Samples();
    size_t SampleCount();
    int EndOfStreamCount();
    int BeginFlushCount();
    int EndFlushCount();
    std::vector<SSegment> Segments();
    // Samples that arrived while paused (OnReceiveFirstSample).
    int FirstSampleCount();
    void Clear();

    // Wait up to the time for that many samples, or for an end of stream; false on time-out.
    bool WaitForSamples(size_t count, DWORD milliseconds);
    bool WaitForEndOfStream(DWORD milliseconds);

    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;
    void OnNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;

private:
    CTestSink(std::vector<GUID> majorTypes, HRESULT* result);

    std::vector<GUID> mMajorTypes;
    std::atomic<DWORD> mPresentDelay{0};
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<SReceivedSample> mSamples;
    std::vector<SSegment> mSegments;
    int mEndOfStream = 0;
    int mBeginFlush = 0;
    int mEndFlush = 0;
    int mFirstSamples = 0;
};
