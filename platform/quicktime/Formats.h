#pragma once

// The one table between the toolbox's formats and FFmpeg's: sound sample formats (a format code with its
// sample size and byte order) against codecs, and world pixel formats against pixel formats.

#include "quicktime/MacTypes.h"

extern "C"
{
#include <libavcodec/codec_id.h>
#include <libavutil/pixfmt.h>
}

namespace quicktime
{
// How a sound media's samples are stored and handed out (see SoundDescription).
enum class EFraming
{
    kUncompressed,   // one sample is one frame of the channels' samples
    kFixedPackets,   // one sample is one packet of a fixed size and frame count
    kVariablePackets // one sample is one packet; GetMediaSample puts its size before it
};

struct SSoundFormat
{
    OSType format = 0;
    short sampleSize = 0; // bits of a decoded sample
    bool littleEndian = false;
    EFraming framing = EFraming::kVariablePackets;
    int framesPerPacket = 1;
    int bytesPerPacket = 0; // per channel, for fixed packets
    AVCodecID codec = AV_CODEC_ID_NONE;
};

class UFormats
{
public:
    // The sound format of a codec; for one the table does not list, the format is the codec's tag in
    // QuickTime files, with variable packets. False when there is none.
    static bool SoundFormatOfCodec(AVCodecID codec, SSoundFormat& format);
    // The codec of a format code with its sample size and byte order; AV_CODEC_ID_NONE when none.
    static SSoundFormat SoundFormatOfCode(OSType format, short sampleSize, bool littleEndian);
    // Whether a format code leaves the byte order to a 'enda' extension.
    static bool HasByteOrderChoice(OSType format);
    // AV_PIX_FMT_NONE for a pixel format that worlds do not have.
    static AVPixelFormat PixelFormatOf(OSType pixelFormat);
};
} // namespace quicktime
