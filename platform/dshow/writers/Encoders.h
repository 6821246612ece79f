#pragma once

// FFmpeg's encoders behind the compressors and the ASF writer: pictures of an uncompressed media type, or
// PCM of any layout, in; packets out. Pictures are converted (and scaled) to what the encoder takes, sound
// is converted to its rate, channels and sample format and cut into the frames it wants. Packets carry
// their times in the encoder's time base: frames for pictures, samples for sound. Not locked: one
// streaming thread uses an encoder. Internal to the library.

#include "dshow/base/MediaType.h"
#include "dshow/Errors.h"
#include "dshow/filters/PictureScaler.h"

#include <vector>

extern "C"
{
#include <libavutil/pixfmt.h>
}

struct AVAudioFifo;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SVideoFormat;

// Owned packets, freed with the list.
class CPacketList
{
public:
    CPacketList() = default;
    ~CPacketList() { Clear(); }
    CPacketList(const CPacketList&) = delete;
    CPacketList& operator=(const CPacketList&) = delete;

    void Add(AVPacket* packet) { mPackets.push_back(packet); }
    const std::vector<AVPacket*>& Items() const { return mPackets; }
    void Clear();
    // Hands the packets over (the caller frees them).
    std::vector<AVPacket*> Take();

private:
    std::vector<AVPacket*> mPackets;
};

struct SVideoEncoding
{
    const char* encoder = nullptr;
    LONG width = 0; // the compressed pictures' size
    LONG height = 0;
    REFERENCE_TIME frameDuration = 0; // 0: the input's, else 25 per second
    DWORD fourcc = 0;                 // the stream's tag
    double quality = -1.0;            // 0 (worst) to 1 (best); negative: the encoder's default
    LONG keyFrameRate = 0;            // a key frame at least every so many pictures; 0: the encoder's default
    int64_t bitrate = 0;              // bits per second; 0: by quality
};

class CVideoEncoder
{
public:
    CVideoEncoder() = default;
    ~CVideoEncoder();
    CVideoEncoder(const CVideoEncoder&) = delete;
    CVideoEncoder& operator=(const CVideoEncoder&) = delete;

    // VFW_E_TYPE_NOT_ACCEPTED when the input is not an uncompressed picture type or the encoder refuses its
    // size or rate.
    HRESULT Open(const SVideoEncoding& settings, const AM_MEDIA_TYPE& input);
    // The pixel format the encoder takes pictures of that height in (for the input it is given, the best
    // of its formats).
    static AVPixelFormat PixelsOf(const char* encoder, LONG height, AVPixelFormat input = AV_PIX_FMT_NONE);
    void Close();
    bool IsOpen() const { return mContext != nullptr; }
    AVCodecContext* Context() const { return mContext; }
    REFERENCE_TIME FrameDuration() const { return mFrameDuration; }

    // The compressed stream's media type (its extra data included).
    HRESULT OutputType(CMediaType* type) const;

    // One picture laid out as the input type says; pts in frames.
    HRESULT Encode(const BYTE* picture, LONG length, int64_t pts, CPacketList& packets);
    HRESULT Flush(CPacketList& packets);

private:
    AVCodecContext* mContext = nullptr;
    CPictureScaler mScaler;
    AVFrame* mFrame = nullptr;
    const SVideoFormat* mInputFormat = nullptr;
    LONG mInputWidth = 0;
    LONG mInputHeight = 0; // negative: a top-down DIB
    bool mDirect = false;  // the input's planes go to the encoder as they are
    DWORD mFourcc = 0;
    REFERENCE_TIME mFrameDuration = 0;
};

struct SAudioEncoding
{
    const char* encoder = nullptr;
    DWORD rate = 0;
    WORD channels = 0;
    DWORD bitrate = 0; // bits per second; 0 for the codecs whose rate follows from the format
    WORD bits = 0;     // the bits per sample the format states
};

class CAudioEncoder
{
public:
    CAudioEncoder() = default;
    ~CAudioEncoder();
    CAudioEncoder(const CAudioEncoder&) = delete;
    CAudioEncoder& operator=(const CAudioEncoder&) = delete;

    // input: a PCM type of any rate and layout, or null to open the encoder alone (to learn its format).
    HRESULT Open(const SAudioEncoding& settings, const AM_MEDIA_TYPE* input);
    void Close();
    bool IsOpen() const { return mContext != nullptr; }
    AVCodecContext* Context() const { return mContext; }

    HRESULT OutputType(CMediaType* type) const;

    // PCM bytes in the input's layout; packets' pts in output samples from the first.
    HRESULT Encode(const BYTE* pcm, LONG length, CPacketList& packets);
    // The rest of the sound, and what the encoder still holds.
    HRESULT Flush(CPacketList& packets);

private:
    HRESULT EncodeFrames(bool last, CPacketList& packets);

    AVCodecContext* mContext = nullptr;
    SwrContext* mResampler = nullptr;
    AVAudioFifo* mFifo = nullptr;
    AVFrame* mFrame = nullptr;
    int mInputFrameBytes = 0; // bytes of one sample of all input channels
    int mFrameSize = 0;       // samples the encoder takes at a time
    int64_t mNextPts = 0;
    WORD mBits = 0;
};
