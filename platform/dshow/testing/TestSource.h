#pragma once

// The test source of the filter harness: pushes the samples it is given, with their media types, times
// and flags, from the streaming thread of each of its output pins, as a source filter of the system does.
// Each pin seeks on its own (IMediaSeeking): a seek while streaming flushes downstream, and the stream
// starts again with a new segment at the position, times counted from it. Written on the base classes.

#include "dshow/base/Seeking.h"
#include "dshow/base/Source.h"

#include <memory>
#include <vector>

// One sample as the source delivers it.
struct STestSample
{
    std::vector<BYTE> data;
    bool timed = true;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool stopValid = true;
    bool syncPoint = true;
    bool discontinuity = false;
    bool preroll = false;
    std::shared_ptr<CMediaType> typeChange; // carried by the sample when set
};

class CTestSourceStream;

class CTestSource : public CSource
{
public:
    // A source with no pins yet; referenced once (release it when done).
    static CTestSource* Create();

    // A pin named name offering the types (the first is preferred) and delivering the samples.
    CTestSourceStream* AddStream(LPCWSTR name, const std::vector<CMediaType>& types,
                                 std::vector<STestSample> samples);

    // count samples of `size` bytes, `duration` each from 0, whose first four bytes are the frame number
    // (little-endian) and whose other bytes are (number + index) mod 256.
    static std::vector<STestSample> NumberedFrames(int count, LONG size, REFERENCE_TIME duration);
    // The frame number a numbered frame carries; -1 for a shorter buffer.
    static int FrameNumber(const BYTE* data, size_t size);
    // A video type of the given size, 32-bit RGB.
    static CMediaType VideoType(LONG width, LONG height);

private:
    CTestSource(HRESULT* result);
};

class CTestSourceStream : public CSourceStream, public CMediaTimeSeeking
{
public:
    CTestSourceStream(CTestSource* filter, HRESULT* result, LPCWSTR name,
                      const std::vector<CMediaType>& types, std::vector<STestSample> samples);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // Options, set before the graph runs.
    void SetEndOfStream(bool deliver) { mDeliverEndOfStream = deliver; }
    // After the last sample start again from the first, times continuing: a stream without end.
    void SetRepeat(bool repeat) { mRepeat = repeat; }
    // Wait before the first delivery of each run, so that a paused graph is seen waiting.
    void SetStartDelay(DWORD milliseconds) { mStartDelay = milliseconds; }
    // FillBuffer fails with this result at the sample of that index (a failing source).
    void FailAt(size_t index, HRESULT result)
    {
        mFailIndex = index;
        mFailResult = result;
    }
    void SetBufferCount(LONG count) { mBufferCount = count; }

    // The buffers filled so far, in order (to see whether samples travelled without a copy).
    std::vector<const BYTE*> FilledBuffers();
    int SamplesDelivered();

    HRESULT FillBuffer(IMediaSample* sample) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT OnThreadStartPlay() override;
    HRESULT DeliverEndOfStream() override;
    STDMETHODIMP Notify(IBaseFilter* self, Quality quality) override;

    // IMediaSeeking, in media time.
    STDMETHODIMP GetCapabilities(DWORD* capabilities) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                              DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

private:
    LONGLONG Duration() const;
    // The first sample at or after the position.
    size_t IndexAt(LONGLONG position) const;

    std::vector<CMediaType> mTypes;
    std::vector<STestSample> mSamples;
    std::atomic<bool> mDeliverEndOfStream{true};
    bool mRepeat = false;
    DWORD mStartDelay = 0;
    size_t mFailIndex = size_t(-1);
    HRESULT mFailResult = S_OK;
    LONG mBufferCount = 4;

    CCritSec mSeekLock;   // one seek at a time
    CCritSec mStreamLock; // the position, shared by the seeking thread and the streaming thread
    LONGLONG mStart = 0;  // the segment's start, media time
    LONGLONG mStop = 0;   // 0: the end
    size_t mNext = 0;
    REFERENCE_TIME mRepeatOffset = 0;
    bool mNewSegment = true;
    int mDelivered = 0;
    std::vector<const BYTE*> mFilled;
};
