#include "quicktime/Formats.h"

#include "quicktime/QDOffscreen.h"
#include "quicktime/Sound.h"

extern "C"
{
#include <libavformat/avformat.h>
}

namespace quicktime
{
namespace
{
using enum EFraming;

const SSoundFormat sSoundFormats[] = {
    {k8BitOffsetBinaryFormat, 8, false, kUncompressed, 1, 0, AV_CODEC_ID_PCM_U8},
    {k16BitBigEndianFormat, 8, false, kUncompressed, 1, 0, AV_CODEC_ID_PCM_S8},
    {k16BitBigEndianFormat, 16, false, kUncompressed, 1, 0, AV_CODEC_ID_PCM_S16BE},
    {k16BitLittleEndianFormat, 16, true, kUncompressed, 1, 0, AV_CODEC_ID_PCM_S16LE},
    {k24BitFormat, 24, false, kUncompressed, 1, 0, AV_CODEC_ID_PCM_S24BE},
    {k24BitFormat, 24, true, kUncompressed, 1, 0, AV_CODEC_ID_PCM_S24LE},
    {k32BitFormat, 32, false, kUncompressed, 1, 0, AV_CODEC_ID_PCM_S32BE},
    {k32BitFormat, 32, true, kUncompressed, 1, 0, AV_CODEC_ID_PCM_S32LE},
    {kFloat32Format, 32, false, kUncompressed, 1, 0, AV_CODEC_ID_PCM_F32BE},
    {kFloat32Format, 32, true, kUncompressed, 1, 0, AV_CODEC_ID_PCM_F32LE},
    {kFloat64Format, 64, false, kUncompressed, 1, 0, AV_CODEC_ID_PCM_F64BE},
    {kFloat64Format, 64, true, kUncompressed, 1, 0, AV_CODEC_ID_PCM_F64LE},
    {kULawCompression, 16, false, kFixedPackets, 1, 1, AV_CODEC_ID_PCM_MULAW},
    {kALawCompression, 16, false, kFixedPackets, 1, 1, AV_CODEC_ID_PCM_ALAW},
    {kIMACompression, 16, false, kFixedPackets, 64, 34, AV_CODEC_ID_ADPCM_IMA_QT},
    {kMPEG4AudioFormat, 16, false, kVariablePackets, 1024, 0, AV_CODEC_ID_AAC},
    {kMPEGLayer3Format, 16, false, kVariablePackets, 1152, 0, AV_CODEC_ID_MP3},
};

// A codec tag of FFmpeg's QuickTime tables (first character in the low byte) as a format code.
OSType CodeOfTag(unsigned tag)
{
    return (OSType(tag & 0xFF) << 24) | (OSType((tag >> 8) & 0xFF) << 16) |
           (OSType((tag >> 16) & 0xFF) << 8) | OSType(tag >> 24);
}

unsigned TagOfCode(OSType code)
{
    return CodeOfTag(code); // the same swap both ways
}
} // namespace

bool UFormats::SoundFormatOfCodec(AVCodecID codec, SSoundFormat& format)
{
    for (const SSoundFormat& known : sSoundFormats)
    {
        if (known.codec == codec)
        {
            format = known;
            return true;
        }
    }
    const AVCodecTag* const tables[] = {avformat_get_mov_audio_tags(), nullptr};
    const unsigned tag = av_codec_get_tag(tables, codec);
    if (!tag)
        return false;
    format = SSoundFormat{CodeOfTag(tag), 16, false, kVariablePackets, 0, 0, codec};
    return true;
}

SSoundFormat UFormats::SoundFormatOfCode(OSType code, short sampleSize, bool littleEndian)
{
    const bool choice = HasByteOrderChoice(code);
    bool listed = false;
    for (const SSoundFormat& known : sSoundFormats)
    {
        if (known.format != code)
            continue;
        listed = true;
        if (known.framing == kUncompressed && known.sampleSize != sampleSize)
            continue;
        if (choice && known.littleEndian != littleEndian)
            continue;
        return known;
    }
    SSoundFormat format{code, sampleSize, littleEndian, kVariablePackets, 0, 0, AV_CODEC_ID_NONE};
    // A listed format of another sample size is no format; FFmpeg's guess for it would be wrong.
    if (!listed)
    {
        const AVCodecTag* const tables[] = {avformat_get_mov_audio_tags(), nullptr};
        format.codec = av_codec_get_id(tables, TagOfCode(code));
    }
    return format;
}

bool UFormats::HasByteOrderChoice(OSType code)
{
    return code == k24BitFormat || code == k32BitFormat || code == kFloat32Format || code == kFloat64Format;
}

AVPixelFormat UFormats::PixelFormatOf(OSType pixelFormat)
{
    switch (pixelFormat)
    {
        case k16LE555PixelFormat:
            return AV_PIX_FMT_RGB555LE;
        case k16LE565PixelFormat:
            return AV_PIX_FMT_RGB565LE;
        case k24BGRPixelFormat:
            return AV_PIX_FMT_BGR24;
        case k32BGRAPixelFormat:
            return AV_PIX_FMT_BGRA;
        case k32RGBAPixelFormat:
            return AV_PIX_FMT_RGBA;
        case k32ABGRPixelFormat:
            return AV_PIX_FMT_ABGR;
        case kUYVY422PixelFormat:
            return AV_PIX_FMT_UYVY422;
        case kYUVSPixelFormat:
            return AV_PIX_FMT_YUYV422;
        case kYVYU422PixelFormat:
            return AV_PIX_FMT_YVYU422;
        default:
            return AV_PIX_FMT_NONE;
    }
}
} // namespace quicktime
