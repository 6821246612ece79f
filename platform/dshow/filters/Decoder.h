#pragma once

// The system's decoders on FFmpeg's, one filter configured per role: which codecs it takes (a role
// without a list takes every codec of its kind, as the AVI decompressor and the ACM wrapper take any
// installed codec) and, for the ACM wrapper, that PCM comes out at any rate, channel count and sample
// size asked for (libswresample). Video comes out as the usual uncompressed types (YUY2, YV12, UYVY,
// RGB24, RGB32, RGB565, RGB555; in a VIDEOINFOHEADER2 first when the picture's aspect or interlacing needs
// saying), audio as 16-bit PCM.
//
// Samples are decoded on the upstream's thread; a packet may give no picture yet, or several. Times are
// those of the packets (pictures in presentation order); audio times run on from the first timestamp of
// a segment. A packet FFmpeg cannot decode is skipped, never the end of the stream. The DMO wrapper is
// the same filter, given its role by IDMOWrapperFilter::Init. Internal to the dshow library.

#include "dshow/base/TransformFilter.h"
#include "dshow/filters/PictureScaler.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

extern "C"
{
#include <libavcodec/avcodec.h>
}

struct SVideoFormat;
struct SwrContext;

struct SDecoderRole
{
    const CLSID* clsid;      // the filter's class, or the DMO's
    const char16_t* name;    // the filter's name
    bool video;              // else audio
    const AVCodecID* codecs; // ending with AV_CODEC_ID_NONE; null: any codec of the kind
    bool convertsPcm;        // PCM in, and PCM out at any format asked for
};

class CDecoderFilter : public CTransformFilter
{
public:
    static CUnknown* Create(const SDecoderRole* role, LPUNKNOWN outer, HRESULT* result);
    ~CDecoderFilter() override;

    // Whether FFmpeg here decodes some codec of the role: a role without one is not offered at all.
    static bool IsAvailable(const SDecoderRole& role);

    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;

    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

protected:
    CDecoderFilter(const SDecoderRole* role, LPUNKNOWN outer, HRESULT* result, const char16_t* inputName,
                   const char16_t* outputName);

    BOOL CreatePins() override;
    // The output types when nothing is connected to the input (the ACM wrapper lists what it can give).
    HRESULT GetUnconnectedType(int position, CMediaType* type);

    const SDecoderRole* mRole;

private:
    friend class CDecoderOutputPin;

    bool TakesCodec(AVCodecID codec) const;
    HRESULT VideoType(int position, CMediaType* type);
    HRESULT AudioType(int position, CMediaType* type);
    // Sends the packet (null: the end) and delivers what comes out.
    HRESULT Decode(AVPacket* packet);
    // Video: a decoded picture is queued, and the delivery thread converts and delivers it, so that
    // converting a picture overlaps decoding the next. The stream's end and segments follow the queue.
    struct SOutgoing
    {
        enum EKind
        {
            Picture,
            End,
            Segment
        } kind = Picture;
        AVFrame* frame = nullptr; // a reference of the queue's own
        REFERENCE_TIME start = 0, stop = 0;
        bool timed = false;
        bool discontinuity = false;
        double rate = 1.0;
        unsigned generation = 0; // of the flushes: a picture from before the last is dropped
    };
    HRESULT DeliverPicture(AVFrame* frame);
    // Waits for room; S_FALSE while flushing, or the last refusal of downstream.
    HRESULT Queue(SOutgoing item);
    void DropQueued();
    void Deliverer();
    HRESULT SendPicture(const SOutgoing& picture);
    // The picture into a buffer of the output format; on the delivery thread.
    bool Convert(const AVFrame* frame, const SVideoFormat& format, LONG width, LONG height, BYTE* buffer);
    HRESULT DeliverSound(AVFrame* frame);
    HRESULT DeliverPcm(const uint8_t* bytes, int samples);
    void ResetTiming();

    const char16_t* mInputName;
    const char16_t* mOutputName;
    AVCodecParameters* mParameters = nullptr; // of the input type
    AVCodecContext* mContext = nullptr;
    AVFrame* mFrame = nullptr;
    CPictureScaler mScaler; // the delivery thread's
    SwrContext* mResampler = nullptr;
    int mResamplerRate = 0;
    int mResamplerFormat = -1;
    AVChannelLayout mResamplerLayout{};
    std::vector<uint8_t> mPcm;

    // Streaming state, on the upstream's thread.
    std::atomic<bool> mFlushPending{false};
    bool mDiscontinuity = true;
    REFERENCE_TIME mNextPicture = 0;
    bool mNextPictureKnown = false;
    bool mAudioTimeKnown = false;
    REFERENCE_TIME mAudioBase = 0;
    LONGLONG mAudioSamples = 0;

    // The delivery thread's queue, under its lock.
    std::mutex mQueueLock;
    std::condition_variable mQueueChanged;
    std::deque<SOutgoing> mOutgoing;
    bool mQuit = false;
    bool mFlushing = false;
    bool mBusy = false;
    unsigned mGeneration = 0;
    HRESULT mDeliveryResult = S_OK;
    std::thread mDeliverer;
};

// The DMO Wrapper Filter: a decoder without a role until Init names its DMO.
class CDmoWrapperFilter : public CDecoderFilter, public IDMOWrapperFilter
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // REGDB_E_CLASSNOTREG for a DMO the platform does not have (or cannot decode here).
    STDMETHODIMP Init(REFCLSID dmo, REFCLSID category) override;

    HRESULT CheckInputType(const CMediaType* type) override;

private:
    CDmoWrapperFilter(LPUNKNOWN outer, HRESULT* result);
};
