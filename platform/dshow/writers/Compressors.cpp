#include "dshow/writers/Compressors.h"

#include "dshow/base/WideText.h"
#include "dshow/devices/Devices.h"
#include "dshow/filters/MediaFormats.h"
#include "dshow/Guids.h"
#include "dshow/writers/AcmCompressor.h"
#include "dshow/writers/IcmCompressor.h"

extern "C"
{
#include <libavcodec/avcodec.h>
}

#include <string>

namespace
{

const SVideoCodec kVideoCodecs[] = {
    {u"Microsoft Video 1", u"cm", u"msvc", "msvideo1", MAKEFOURCC('M', 'S', 'V', 'C'), nullptr, false},
    {u"Cinepak Codec by Radius", u"cm", u"cvid", "cinepak", MAKEFOURCC('c', 'v', 'i', 'd'), nullptr, false},
    {u"Microsoft MPEG-4 Video Codec V3", u"cm", u"mp43", "msmpeg4", MAKEFOURCC('M', 'P', '4', '3'), nullptr,
     false},
    {u"DivX MPEG-4 Codec", u"cm", u"divx", "mpeg4", MAKEFOURCC('D', 'I', 'V', 'X'), nullptr, false},
    {u"Windows Media Video V7", u"cm", u"wmv1", "wmv1", MAKEFOURCC('W', 'M', 'V', '1'), nullptr, false},
    {u"Windows Media Video V8", u"cm", u"wmv2", "wmv2", MAKEFOURCC('W', 'M', 'V', '2'), nullptr, false},
    {u"MJPEG Compressor", u"sw", u"MJPEG Compressor", "mjpeg", MAKEFOURCC('M', 'J', 'P', 'G'), nullptr, true},
    {u"DV Video Encoder", u"sw", u"DV Video Encoder", "dvvideo", MAKEFOURCC('d', 'v', 's', 'd'),
     &MEDIASUBTYPE_dvsd, true},
    {u"MPEG-1 Video Encoder", u"sw", u"MPEG-1 Video Encoder", "mpeg1video", MAKEFOURCC('m', 'p', 'g', '1'),
     nullptr, false},
};

// Formats of each audio codec, as its codec driver would list them.
const DWORD kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};

void AddRates(std::vector<SAudioCandidate>& list, std::initializer_list<DWORD> rates, WORD channels,
              std::initializer_list<DWORD> kilobits, WORD bits = 0)
{
    for (DWORD rate : rates)
        for (DWORD kbps : kilobits)
            list.push_back({rate, channels, bits, kbps * 1000});
}

std::vector<SAudioCandidate> PcmFormats()
{
    std::vector<SAudioCandidate> list;
    for (DWORD rate : kRates)
        for (WORD channels : {1, 2})
            for (WORD bits : {8, 16})
                list.push_back({rate, channels, bits, rate * channels * bits});
    return list;
}

// The codecs whose rate follows from the format.
std::vector<SAudioCandidate> CodecRates(std::initializer_list<DWORD> rates,
                                        std::initializer_list<WORD> channels)
{
    std::vector<SAudioCandidate> list;
    for (DWORD rate : rates)
        for (WORD count : channels)
            list.push_back({rate, count, 0, 0});
    return list;
}

std::vector<SAudioCandidate> WaveCodecFormats()
{
    return CodecRates({8000, 11025, 22050, 44100}, {1, 2});
}

std::vector<SAudioCandidate> GsmFormats()
{
    return CodecRates({8000}, {1});
}

std::vector<SAudioCandidate> Mp3Formats()
{
    std::vector<SAudioCandidate> list;
    for (WORD channels : {1, 2})
    {
        AddRates(list, {8000, 11025, 12000}, channels, {8, 16, 24, 32, 40, 48, 56, 64});
        AddRates(list, {16000, 22050, 24000}, channels,
                 {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160});
        AddRates(list, {32000, 44100, 48000}, channels,
                 {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320});
    }
    return list;
}

std::vector<SAudioCandidate> Mp2Formats()
{
    std::vector<SAudioCandidate> list;
    for (WORD channels : {1, 2})
    {
        AddRates(list, {16000, 22050, 24000}, channels,
                 {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160});
        AddRates(list, {32000, 44100, 48000}, channels,
                 {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384});
    }
    return list;
}

std::vector<SAudioCandidate> WmaFormats()
{
    std::vector<SAudioCandidate> list;
    AddRates(list, {16000}, 1, {24});
    AddRates(list, {16000}, 2, {32});
    AddRates(list, {22050}, 1, {24, 32});
    AddRates(list, {22050}, 2, {32, 48});
    AddRates(list, {32000}, 1, {32, 48});
    AddRates(list, {32000}, 2, {48, 64});
    AddRates(list, {44100}, 1, {48, 64});
    AddRates(list, {44100}, 2, {48, 64, 80, 96, 128, 160, 192});
    AddRates(list, {48000}, 2, {128, 160, 192});
    return list;
}

std::vector<SAudioCandidate> VorbisFormats()
{
    std::vector<SAudioCandidate> list;
    AddRates(list, {8000}, 1, {16, 24, 32});
    AddRates(list, {8000}, 2, {24, 32, 48});
    AddRates(list, {11025}, 1, {16, 24, 32, 48});
    AddRates(list, {11025}, 2, {24, 32, 48, 64});
    AddRates(list, {16000}, 1, {24, 32, 48, 64});
    AddRates(list, {16000}, 2, {32, 48, 64, 96});
    AddRates(list, {22050}, 1, {32, 48, 64});
    AddRates(list, {22050}, 2, {48, 64, 96, 128});
    AddRates(list, {32000}, 1, {48, 64, 96});
    AddRates(list, {32000}, 2, {64, 96, 128, 160, 192});
    AddRates(list, {44100, 48000}, 1, {48, 64, 96, 128});
    AddRates(list, {44100, 48000}, 2, {64, 96, 128, 160, 192, 256, 320});
    return list;
}

std::vector<SAudioCandidate> Ac3Formats()
{
    std::vector<SAudioCandidate> list;
    AddRates(list, {32000, 44100, 48000}, 1, {64, 96, 128, 160, 192});
    AddRates(list, {32000, 44100, 48000}, 2, {96, 128, 160, 192, 224, 256, 320, 384, 448});
    return list;
}

const SAudioCodec kAudioCodecs[] = {
    {u"PCM", u"cm", u"1PCM", "pcm_s16le", WAVE_FORMAT_PCM, 16, true, true, PcmFormats},
    {u"Microsoft ADPCM", u"cm", u"2Microsoft ADPCM", "adpcm_ms", WAVE_FORMAT_ADPCM, 4, true, false,
     WaveCodecFormats},
    {u"CCITT A-Law", u"cm", u"6CCITT A-Law", "pcm_alaw", WAVE_FORMAT_ALAW, 8, true, false, WaveCodecFormats},
    {u"CCITT u-Law", u"cm", u"7CCITT u-Law", "pcm_mulaw", WAVE_FORMAT_MULAW, 8, true, false,
     WaveCodecFormats},
    {u"IMA ADPCM", u"cm", u"17IMA ADPCM", "adpcm_ima_wav", WAVE_FORMAT_IMA_ADPCM, 4, true, false,
     WaveCodecFormats},
    {u"GSM 6.10", u"cm", u"49GSM 6.10", "libgsm_ms", WAVE_FORMAT_GSM610, 0, true, false, GsmFormats},
    {u"MPEG Layer-2", u"cm", u"80MPEG Layer-2", "mp2", WAVE_FORMAT_MPEG, 0, true, false, Mp2Formats},
    {u"MPEG Layer-3", u"cm", u"85MPEG Layer-3", "libmp3lame", WAVE_FORMAT_MPEGLAYER3, 0, false, false,
     Mp3Formats},
    {u"Windows Media Audio V2", u"cm", u"353Windows Media Audio V2", "wmav2", WAVE_FORMAT_WMAUDIO2, 16, true,
     false, WmaFormats},
    {u"AC-3 ACM Codec", u"cm", u"8192AC-3 ACM Codec", "ac3", WAVE_FORMAT_DOLBY_AC3, 0, true, false,
     Ac3Formats},
    {u"Vorbis Encoder", u"sw", u"Vorbis Encoder", "libvorbis", WAVE_FORMAT_VORBIS, 0, false, false,
     VorbisFormats},
};

struct StCompressors
{
    std::vector<const SVideoCodec*> video;
    std::vector<const SAudioCodec*> audio;
};
StCompressors* sCompressors = nullptr;

template <typename TFilter, typename TCodec>
std::function<HRESULT(REFIID, void**)> Creator(const TCodec* codec)
{
    return [codec](REFIID iid, void** object)
    {
        HRESULT hr = S_OK;
        TFilter* filter = TFilter::Create(codec, &hr);
        return dshow::HandOverFilter(filter, hr, iid, object);
    };
}

template <typename TFilter, typename TCodec>
dshow::SDevice Device(const TCodec* codec, REFCLSID category)
{
    dshow::SDevice device;
    device.displayName = dshow::DeviceDisplayName(codec->kind, category, codec->instance);
    device.friendlyName = codec->friendlyName;
    device.create = Creator<TFilter>(codec);
    return device;
}

std::vector<dshow::SDevice> VideoCompressors()
{
    std::vector<dshow::SDevice> devices;
    for (const SVideoCodec* codec : sCompressors->video)
    {
        dshow::SDevice device = Device<CIcmCompressor>(codec, CLSID_VideoCompressorCategory);
        if (std::u16string(codec->kind) == u"cm")
            device.properties.push_back({u"FccHandler", codec->instance});
        devices.push_back(std::move(device));
    }
    return devices;
}

std::vector<dshow::SDevice> AudioCompressors()
{
    std::vector<dshow::SDevice> devices;
    for (const SAudioCodec* codec : sCompressors->audio)
        devices.push_back(Device<CAcmCompressor>(codec, CLSID_AudioCompressorCategory));
    return devices;
}

} // namespace

const std::vector<const SVideoCodec*>& UCompressors::VideoCodecs()
{
    return sCompressors->video;
}

const std::vector<const SAudioCodec*>& UCompressors::AudioCodecs()
{
    return sCompressors->audio;
}

void dshow::StartCompressorCategories()
{
    sCompressors = new StCompressors;
    for (const SVideoCodec& codec : kVideoCodecs)
        if (avcodec_find_encoder_by_name(codec.encoder))
            sCompressors->video.push_back(&codec);
    for (const SAudioCodec& codec : kAudioCodecs)
        if (avcodec_find_encoder_by_name(codec.encoder))
            sCompressors->audio.push_back(&codec);
    AddDeviceCategory(CLSID_VideoCompressorCategory, VideoCompressors);
    AddDeviceCategory(CLSID_AudioCompressorCategory, AudioCompressors);
}

void dshow::StopCompressorCategories()
{
    delete sCompressors;
    sCompressors = nullptr;
}
