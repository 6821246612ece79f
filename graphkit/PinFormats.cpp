#include "graphkit/PinFormats.h"

#include "graphkit/ComUtils.h"
#include "graphkit/FilterPin.h"

#include <cstdlib>

namespace
{
// The bitmap header and frame duration of a video type, and whether it was one; the format block must
// hold the whole header.
struct SVideoFormat
{
    bool found = false;
    BITMAPINFOHEADER header = {};
    REFERENCE_TIME frameDuration = 0;
    bool second = false; // VIDEOINFOHEADER2, with its picture aspect
    DWORD aspectX = 0;
    DWORD aspectY = 0;
};

SVideoFormat VideoFormatOf(const AM_MEDIA_TYPE& type)
{
    SVideoFormat format;
    if (!type.pbFormat)
        return format;
    if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER))
    {
        auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
        format.found = true;
        format.header = info->bmiHeader;
        format.frameDuration = info->AvgTimePerFrame;
    }
    else if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2))
    {
        auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
        format.found = true;
        format.header = info->bmiHeader;
        format.frameDuration = info->AvgTimePerFrame;
        format.second = true;
        format.aspectX = info->dwPictAspectRatioX;
        format.aspectY = info->dwPictAspectRatioY;
    }
    return format;
}

// The wave format of an audio type, or null; the format block must hold everything up to the bits.
const WAVEFORMATEX* WaveFormatOf(const AM_MEDIA_TYPE& type)
{
    if (type.formattype != FORMAT_WaveFormatEx || !type.pbFormat ||
        type.cbFormat < offsetof(WAVEFORMATEX, cbSize))
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat);
}

IPin* PinOf(CFilterPin* pin)
{
    return pin ? pin->GetPin() : nullptr;
}
} // namespace

bool IsRenderableCompression(DWORD compression)
{
    return compression == BI_RGB || compression == BI_BITFIELDS ||
           compression == MAKEFOURCC('Y', 'V', '1', '2') || compression == MAKEFOURCC('Y', 'U', 'Y', '2') ||
           compression == MAKEFOURCC('Y', 'V', 'Y', 'U') || compression == MAKEFOURCC('U', 'Y', 'V', 'Y');
}

bool HasRenderableVideo(CFilterPin* pin)
{
    return graphkit::AnyMediaType(PinOf(pin),
                                  [](AM_MEDIA_TYPE& type)
                                  {
                                      SVideoFormat format = VideoFormatOf(type);
                                      return format.found &&
                                             IsRenderableCompression(format.header.biCompression);
                                  });
}

bool HasPcmAudio(CFilterPin* pin)
{
    return graphkit::AnyMediaType(PinOf(pin), [](AM_MEDIA_TYPE& type)
                                  { return WaveFormatOf(type) && type.subtype == MEDIASUBTYPE_PCM; });
}

bool GetPinVideoFormat(CFilterPin* pin, unsigned short& width, unsigned short& height, double& frameRate,
                       double& aspect)
{
    return graphkit::AnyMediaType(
        PinOf(pin),
        [&](AM_MEDIA_TYPE& type)
        {
            SVideoFormat format = VideoFormatOf(type);
            if (!format.found)
                return false;
            width = static_cast<unsigned short>(format.header.biWidth);
            height = static_cast<unsigned short>(std::labs(format.header.biHeight));
            // NTSC's frame duration in 100-ns units is not exactly 1 / 29.97 s; a format without a duration
            // has no rate.
            if (format.frameDuration == 333667)
                frameRate = 29.97;
            else
                frameRate = format.frameDuration > 0 ? 1e7 / double(format.frameDuration) : 0;
            if (format.second)
                aspect = format.aspectY ? double(format.aspectX) / double(format.aspectY) : 0;
            else
                aspect = height ? double(width) / double(height) : 0;
            return true;
        });
}

bool GetPinAudioFormat(CFilterPin* pin, ULONG& rate, unsigned short& channels, unsigned short& bits)
{
    bool seen = false;
    graphkit::AnyMediaType(PinOf(pin),
                           [&](AM_MEDIA_TYPE& type)
                           {
                               const WAVEFORMATEX* wave = WaveFormatOf(type);
                               if (!wave)
                                   return false;
                               seen = true;
                               if (wave->wBitsPerSample > bits)
                               {
                                   bits = wave->wBitsPerSample;
                                   rate = wave->nSamplesPerSec;
                                   channels = wave->nChannels;
                               }
                               return false;
                           });
    return seen;
}

bool GetPinFirstAudioFormat(CFilterPin* pin, ULONG& rate, unsigned short& channels)
{
    bool found = false;
    graphkit::AnyMediaType(PinOf(pin),
                           [&](AM_MEDIA_TYPE& type)
                           {
                               if (const WAVEFORMATEX* wave = WaveFormatOf(type))
                               {
                                   rate = wave->nSamplesPerSec;
                                   channels = wave->nChannels;
                                   found = true;
                               }
                               return true; // the first type only
                           });
    return found;
}

bool GetPinMaxBitsPerSample(CFilterPin* pin, unsigned short& bits)
{
    ULONG rate = 0;
    unsigned short channels = 0;
    return GetPinAudioFormat(pin, rate, channels, bits);
}
