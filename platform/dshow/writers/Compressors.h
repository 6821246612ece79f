#pragma once

// The installed compressors: one row per codec that FFmpeg can encode here, in the video (ICM) and audio
// (ACM) compressor categories of the system device enumerator, with the friendly names and the display
// names Windows gives such codecs (a codec driver "@device:cm:{category}\<handler>", an audio codec
// "@device:cm:{category}\<format tag><name>", a filter "@device:sw:{category}\<name>"). A codec whose
// encoder FFmpeg lacks is left out, as if it were not installed. Internal to the library.

#include "dshow/MediaTypes.h"

#include <mutex>
#include <vector>

struct SVideoCodec
{
    const char16_t* friendlyName;
    const char16_t* kind;     // "cm" or "sw"
    const char16_t* instance; // the display name's last part
    const char* encoder;      // FFmpeg's encoder
    DWORD fourcc;             // of the compressed pictures
    const GUID* subtype;      // null: the FourCC's
    bool intraOnly;           // every picture a key frame
};

// One format an audio compressor offers: a sample rate, channels and bit rate.
struct SAudioCandidate
{
    DWORD rate;
    WORD channels;
    WORD bits; // PCM only; the codec's own otherwise
    DWORD bitrate;
};

struct SAudioCodec
{
    const char16_t* friendlyName;
    const char16_t* kind;
    const char16_t* instance;
    const char* encoder;
    WORD formatTag;
    WORD bits;        // the compressed format's bits per sample
    bool openToList;  // its formats are exact only from an opened encoder, and opening it is cheap
    bool anyChannels; // converts between channel counts (PCM); others keep the input's
    std::vector<SAudioCandidate> (*candidates)();
};

class UCompressors
{
public:
    static const std::vector<const SVideoCodec*>& VideoCodecs();
    static const std::vector<const SAudioCodec*>& AudioCodecs();
};

namespace dshow
{
void StartCompressorCategories();
void StopCompressorCategories();
} // namespace dshow
