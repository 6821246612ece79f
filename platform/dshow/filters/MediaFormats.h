#pragma once

// The one table between media types and FFmpeg: which codec a compressed media type carries, which pixel
// or sample format an uncompressed one has, and which media type a demuxed stream or a decoded picture or
// sound is given. Streams are described on FFmpeg's side by AVCodecParameters, so the reading filters
// (splitters, decoders) and the writing ones (muxers, encoders) translate through the same rows.
// Internal to the platform (FFmpeg's headers stay inside it); exported for the filters' tests.

#include "dshow/base/MediaType.h"
#include "dshow/Export.h"
#include "dshow/MediaTypes.h"

extern "C"
{
#include <libavcodec/codec_id.h>
#include <libavcodec/codec_par.h>
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
#include <libavutil/samplefmt.h>
}

// The MPEG-2 video block (FORMAT_MPEG2Video) and the MPEG audio wave formats, with Windows' layouts.
struct MPEG2VIDEOINFO
{
    VIDEOINFOHEADER2 hdr;
    DWORD dwStartTimeCode;
    DWORD cbSequenceHeader;
    DWORD dwProfile;
    DWORD dwLevel;
    DWORD dwFlags;
    DWORD dwSequenceHeader[1];
};
static_assert(sizeof(MPEG2VIDEOINFO) == 136);

#pragma pack(push, 1)
struct MPEG1WAVEFORMAT
{
    WAVEFORMATEX wfx;
    WORD fwHeadLayer;
    DWORD dwHeadBitrate;
    WORD fwHeadMode;
    WORD fwHeadModeExt;
    WORD wHeadEmphasis;
    WORD fwHeadFlags;
    DWORD dwPTSLow;
    DWORD dwPTSHigh;
};
struct MPEGLAYER3WAVEFORMAT
{
    WAVEFORMATEX wfx;
    WORD wID;
    DWORD fdwFlags;
    WORD nBlockSize;
    WORD nFramesPerBlock;
    WORD nCodecDelay;
};
#pragma pack(pop)
static_assert(sizeof(MPEG1WAVEFORMAT) == 40 && sizeof(MPEGLAYER3WAVEFORMAT) == 30);

#define ACM_MPEG_LAYER1 0x0001
#define ACM_MPEG_LAYER2 0x0002
#define ACM_MPEG_LAYER3 0x0004

// The wave format tags of the table (the subtype of each is {tag-0000-0010-8000-00AA00389B71}).
#define WAVE_FORMAT_ADPCM 0x0002
#define WAVE_FORMAT_IEEE_FLOAT 0x0003
#define WAVE_FORMAT_ALAW 0x0006
#define WAVE_FORMAT_MULAW 0x0007
#define WAVE_FORMAT_WMAVOICE9 0x000A
#define WAVE_FORMAT_IMA_ADPCM 0x0011
#define WAVE_FORMAT_DSPGROUP_TRUESPEECH 0x0022
#define WAVE_FORMAT_GSM610 0x0031
#define WAVE_FORMAT_MSG723 0x0042
#define WAVE_FORMAT_MPEG 0x0050
#define WAVE_FORMAT_MPEGLAYER3 0x0055
#define WAVE_FORMAT_AAC 0x00FF
#define WAVE_FORMAT_SIPROLAB_ACELPNET 0x0130
#define WAVE_FORMAT_WMAUDIO1 0x0160
#define WAVE_FORMAT_WMAUDIO2 0x0161
#define WAVE_FORMAT_WMAUDIO3 0x0162
#define WAVE_FORMAT_DOLBY_AC3 0x2000
#define WAVE_FORMAT_VORBIS 0x566F

// Audio samples from the splitters may say, in their type-specific flags, how many decoded samples at
// their start are the encoder's priming and how many at their end its padding, to be dropped (an MP3's
// delay): the top bit marks the flags, 15 bits give the first count and 16 bits the second.
#define SAMPLE_AUDIO_TRIM_VALID 0x80000000u
inline DWORD MakeAudioTrimFlags(DWORD skip, DWORD discard)
{
    return SAMPLE_AUDIO_TRIM_VALID | (skip < 0x7FFF ? skip : 0x7FFF) |
           ((discard < 0xFFFF ? discard : 0xFFFF) << 15);
}
inline DWORD AudioTrimSkip(DWORD flags)
{
    return (flags & SAMPLE_AUDIO_TRIM_VALID) ? flags & 0x7FFF : 0;
}
inline DWORD AudioTrimDiscard(DWORD flags)
{
    return (flags & SAMPLE_AUDIO_TRIM_VALID) ? (flags >> 15) & 0xFFFF : 0;
}

// An uncompressed video format: its subtype, how its bitmap header describes it, and FFmpeg's name.
struct SVideoFormat
{
    const GUID* subtype;
    DWORD compression; // biCompression: BI_RGB, BI_BITFIELDS or the FourCC
    WORD bits;
    AVPixelFormat pixels;
    bool rgb;        // a DIB: rows padded to four bytes, bottom-up unless the height is negative
    bool swapChroma; // the V plane comes before the U plane (YV12, YVU9)
    DWORD masks[3];  // BI_BITFIELDS only
    int widthAlign;  // the width must be a multiple of this (chroma subsampling)
    int heightAlign;
};

// Where the planes of one picture of a format lie in a buffer.
struct SPictureLayout
{
    uint8_t* data[4] = {};
    int linesize[4] = {};
};

class DSHOW_API UMediaFormats
{
public:
    // The decoders' usual output formats, in the order they are offered.
    static const SVideoFormat* const kDecoderOutputs[];
    static const int kDecoderOutputCount;

    // An uncompressed video format of a media type (the subtype, or the bitmap header's compression and
    // bit count); null for compressed or unknown video.
    static const SVideoFormat* VideoFormatOf(const AM_MEDIA_TYPE& type);
    static const SVideoFormat* VideoFormatOf(const GUID& subtype);
    static const SVideoFormat* VideoFormatOf(AVPixelFormat pixels);

    // The bitmap header of a video type's format block (VIDEOINFO, VIDEOINFOHEADER2, the MPEG blocks);
    // null for other blocks or a block too short.
    static const BITMAPINFOHEADER* BitmapHeaderOf(const AM_MEDIA_TYPE& type);
    static REFERENCE_TIME FrameDurationOf(const AM_MEDIA_TYPE& type);
    // The wave format of an audio type; null for other blocks or a block too short.
    static const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& type);

    // The stream a media type carries: codec, sizes or sample format, and the codec's extra data (a copy
    // the parameters own). False when the type names nothing FFmpeg knows.
    static bool ToCodecParameters(const AM_MEDIA_TYPE& type, AVCodecParameters* parameters);
    // The media type of a stream that a demuxer found; frameRate may be zero (unknown). False for a
    // stream that has no media type here (subtitles, data, unknown codecs).
    static bool FromCodecParameters(const AVCodecParameters* parameters, AVRational frameRate,
                                    CMediaType* type);

    // An uncompressed picture type of the size. The picture aspect (zero: square pixels) and the
    // interlace flags are kept only by a VIDEOINFOHEADER2 block; frameDuration in 100-ns units.
    static bool MakeVideoType(const SVideoFormat& format, LONG width, LONG height, REFERENCE_TIME duration,
                              AVRational pictureAspect, DWORD interlaceFlags, bool info2, CMediaType* type);
    // PCM of 8, 16, 24 or 32 bits per sample.
    static bool MakePcmType(DWORD rate, WORD channels, WORD bits, CMediaType* type);
    // FFmpeg's interleaved sample format of a PCM type; AV_SAMPLE_FMT_NONE for anything else.
    static AVSampleFormat PcmSampleFormatOf(const AM_MEDIA_TYPE& type);

    // The bytes of one picture of the format, and where its planes lie in a buffer of that size (a DIB
    // is walked bottom-up through negative line sizes). height < 0 marks a top-down RGB picture.
    static LONG PictureSize(const SVideoFormat& format, LONG width, LONG height);
    static void PictureLayout(const SVideoFormat& format, LONG width, LONG height, BYTE* buffer,
                              SPictureLayout* layout);

    // A picture aspect ratio (width : height) reduced to small numbers; zero for none.
    static AVRational PictureAspect(int width, int height, AVRational sampleAspect);
};
