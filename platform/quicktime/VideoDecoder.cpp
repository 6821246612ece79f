#include "quicktime/VideoDecoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace quicktime
{
namespace
{
// Going back one key frame more when a start misses the wanted frame, a few times at most.
constexpr int kSeekAttempts = 4;
} // namespace

CVideoDecoder::~CVideoDecoder()
{
    av_frame_free(&mShown);
    av_frame_free(&mFrame);
    av_packet_free(&mPacket);
    avcodec_free_context(&mCodec);
}

bool CVideoDecoder::Open()
{
    if (mFailed)
        return false;
    mFailed = true;
    mDemuxer = CDemuxer::Open(mMedia.GetFile());
    if (!mDemuxer)
        return false;
    AVFormatContext* format = mDemuxer->GetFormat();
    const int index = mMedia.GetStreamIndex();
    if (index < 0 || unsigned(index) >= format->nb_streams)
        return false;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    mCodec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!mCodec || avcodec_parameters_to_context(mCodec, parameters) < 0)
        return false;
    mCodec->pkt_timebase = format->streams[index]->time_base;
    // One thread: a frame comes out as soon as its packet is in, which stepping and seeking want.
    mCodec->thread_count = 1;
    mPacket = av_packet_alloc();
    mFrame = av_frame_alloc();
    mShown = av_frame_alloc();
    if (!mPacket || !mFrame || !mShown || avcodec_open2(mCodec, codec, nullptr) < 0)
        return false;
    mFailed = false;
    return true;
}

size_t CVideoDecoder::KeyFrameBefore(int64_t decodeTime) const
{
    const std::vector<SRun>& runs = mMedia.GetRuns();
    auto after = std::upper_bound(runs.begin(), runs.end(), decodeTime,
                                  [](int64_t time, const SRun& run) { return time < run.time; });
    size_t index = after == runs.begin() ? 0 : size_t(after - runs.begin()) - 1;
    while (index > 0 && !runs[index].sync)
        --index;
    return index;
}

bool CVideoDecoder::Seek(int64_t decodeTime)
{
    AVFormatContext* format = mDemuxer->GetFormat();
    if (av_seek_frame(format, mMedia.GetStreamIndex(), decodeTime, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(mCodec);
    av_frame_unref(mFrame);
    mPending = false;
    mFlushed = false;
    mLastFed = INT64_MIN;
    mLastOutput = INT64_MIN;
    return true;
}

bool CVideoDecoder::Next()
{
    if (mPending)
    {
        mPending = false;
        return true;
    }
    AVFormatContext* format = mDemuxer->GetFormat();
    for (;;)
    {
        const int received = avcodec_receive_frame(mCodec, mFrame);
        if (received == 0)
            return true;
        if (received != AVERROR(EAGAIN) || mFlushed)
            return false;
        // Every turn reads a packet or ends the stream, so the loop ends with the file.
        if (av_read_frame(format, mPacket) < 0)
        {
            mFlushed = true;
            avcodec_send_packet(mCodec, nullptr);
            continue;
        }
        if (mPacket->stream_index == mMedia.GetStreamIndex())
        {
            if (mPacket->dts != AV_NOPTS_VALUE)
                mLastFed = mPacket->dts;
            // A damaged packet is dropped and decoding goes on with the next.
            avcodec_send_packet(mCodec, mPacket);
        }
        av_packet_unref(mPacket);
    }
}

const AVFrame* CVideoDecoder::Decode(size_t frameIndex)
{
    if (frameIndex >= mMedia.GetFrameCount() || (!mCodec && !Open()) || mFailed)
        return nullptr;
    const int64_t factor = mMedia.GetStreamTimeFactor();
    const SSampleSpan slot = mMedia.GetFrame(frameIndex);
    const int64_t target = slot.start / factor + mMedia.GetDisplayOrigin();
    if (mShownTime == target)
        return mShown;

    // The frame's rank in display order stands for its decode time: the key frame before that starts it.
    const std::vector<SRun>& runs = mMedia.GetRuns();
    size_t key = KeyFrameBefore(slot.start);
    const auto keyTime = [&] { return runs[key].time / factor + mMedia.GetDecodeOrigin(); };
    bool seek = mLastFed == INT64_MIN || mFlushed || target <= mLastOutput || keyTime() > mLastFed;
    // At the end of the data a frame before the wanted one stands for it only when it is newer than the
    // frame before that: else the wanted frame is missing (a file cut short).
    const int64_t previous = frameIndex > 0
                                 ? mMedia.GetFrame(frameIndex - 1).start / factor + mMedia.GetDisplayOrigin()
                                 : INT64_MIN;
    // The frame last shown counts while decoding goes on from it.
    bool candidate = !seek && mShownTime >= 0 && mShownTime < target;
    int64_t candidateTime = candidate ? mShownTime : -1;
    for (int attempt = 0; attempt < kSeekAttempts; ++attempt)
    {
        if (seek)
        {
            candidate = false;
            mShownTime = -1;
            if (!Seek(keyTime()))
                return nullptr;
        }
        bool missed = false, ended = true;
        while (Next())
        {
            const int64_t time = mFrame->best_effort_timestamp;
            if (time == AV_NOPTS_VALUE)
                continue;
            if (time <= target)
            {
                mLastOutput = time;
                av_frame_unref(mShown);
                av_frame_move_ref(mShown, mFrame);
                candidate = true;
                candidateTime = time;
                if (time == target)
                {
                    ended = false;
                    break;
                }
                continue;
            }
            // Past the wanted frame: the one before it is shown, or, when decoding started too late, an
            // earlier key frame is tried.
            ended = false;
            if (!candidate && key > 0 && attempt + 1 < kSeekAttempts)
            {
                missed = true;
                key = KeyFrameBefore(runs[key].time - 1);
                seek = true;
                break;
            }
            if (!candidate)
            {
                mLastOutput = time;
                av_frame_unref(mShown);
                av_frame_move_ref(mShown, mFrame);
                candidate = true;
                candidateTime = time;
            }
            else
                mPending = true; // the next call may want it
            break;
        }
        if (ended && candidate && candidateTime <= previous)
            candidate = false;
        if (!missed)
            break;
    }
    if (!candidate)
        return nullptr;
    mShownTime = candidateTime;
    return mShown;
}
} // namespace quicktime
