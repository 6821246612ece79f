#pragma once

// Decodes the frames of one video track on request, in any order: going on from the last frame when the
// wanted one follows it closely, else from the key frame before it.

#include "quicktime/Media.h"

#include <cstdint>
#include <memory>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace quicktime
{
class CVideoDecoder
{
public:
    explicit CVideoDecoder(const CMedia& media) : mMedia(media) {}
    ~CVideoDecoder();
    CVideoDecoder(const CVideoDecoder&) = delete;
    CVideoDecoder& operator=(const CVideoDecoder&) = delete;

    // The frame shown at display index frameIndex of the media; null when it cannot be decoded.
    const AVFrame* Decode(size_t frameIndex);

private:
    bool Open();
    bool Seek(int64_t decodeTime);
    // The next decoded frame into mFrame; false at the end or a failure.
    bool Next();
    // The index of the last key frame at or before a decode time.
    size_t KeyFrameBefore(int64_t decodeTime) const;

    const CMedia& mMedia;
    std::unique_ptr<CDemuxer> mDemuxer;
    AVCodecContext* mCodec = nullptr;
    AVPacket* mPacket = nullptr;
    AVFrame* mFrame = nullptr;       // the last decoded frame
    bool mPending = false;           // mFrame was decoded but not used yet
    AVFrame* mShown = nullptr;       // the frame last handed out
    int64_t mShownTime = -1;         // its display time (stream time), -1 for none
    int64_t mLastOutput = INT64_MIN; // display time of the last decoded frame used
    int64_t mLastFed = INT64_MIN;    // decode time of the last packet sent
    bool mFlushed = false;           // the end of the stream was sent to the decoder
    bool mFailed = false;
};
} // namespace quicktime
