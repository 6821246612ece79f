#include "wmf/Profile.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cstdio>
#include <cstring>
#include <map>

namespace wmf
{
namespace
{
struct SAudio
{
    DWORD rate;
    WORD channels;
    DWORD bitrate;
};

struct SVideo
{
    LONG width;
    LONG height;
    DWORD framesPerSecond;
    DWORD bitrate;
};

struct SEntry
{
    bool video; // else audio only
    SVideo picture;
    SAudio sound;
};

// Every version lists the audio-only profiles, then the audio-and-video profiles in its video codec.
const SAudio kAudioOnly[] = {
    {22050, 1, 32000}, {44100, 2, 48000}, {44100, 2, 64000}, {44100, 2, 96000}, {44100, 2, 128000},
};
const SEntry kWithVideo[] = {
    {true, {160, 120, 10, 40000}, {22050, 1, 32000}},    {true, {176, 144, 15, 96000}, {22050, 1, 32000}},
    {true, {320, 240, 15, 256000}, {44100, 2, 48000}},   {true, {320, 240, 25, 512000}, {44100, 2, 64000}},
    {true, {640, 480, 25, 1000000}, {44100, 2, 128000}},
};
// Version 9 adds a profile of each kind at higher rates.
const SEntry kVersion9Extra[] = {
    {false, {}, {48000, 2, 160000}},
    {true, {640, 480, 30, 2000000}, {48000, 2, 160000}},
};

constexpr DWORD kBufferWindow = 3000;           // milliseconds
constexpr LONGLONG kKeyFrameSpacing = 80000000; // 8 seconds
constexpr DWORD kQuality = 70;

struct SCodec
{
    WMT_VERSION version;
    const char* label;
    const GUID* subtype;
    DWORD fourcc;
    AVCodecID encoder;
};
const SCodec kCodecs[] = {
    {WMT_VER_4_0, "MS-MPEG-4 v3", &WMMEDIASUBTYPE_MP43, 0x3334504D, AV_CODEC_ID_MSMPEG4V3},
    {WMT_VER_7_0, "WMV7", &WMMEDIASUBTYPE_WMV1, 0x31564D57, AV_CODEC_ID_WMV1},
    {WMT_VER_8_0, "WMV8", &WMMEDIASUBTYPE_WMV2, 0x32564D57, AV_CODEC_ID_WMV2},
    {WMT_VER_9_0, "WMV8", &WMMEDIASUBTYPE_WMV2, 0x32564D57, AV_CODEC_ID_WMV2},
};

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end()); // the names are ASCII
}

std::string Kbps(DWORD bitrate)
{
    return std::to_string(bitrate / 1000) + " Kbps";
}

std::string Sound(const SAudio& audio)
{
    const std::string rate = std::to_string(audio.rate / 1000) +
                             (audio.rate % 1000 >= 100 ? "." + std::to_string(audio.rate % 1000 / 100) : "");
    return rate + " kHz " + (audio.channels == 1 ? "mono" : "stereo");
}

SStream MakeStream(const GUID& type, WORD number, const char16_t* name, DWORD bitrate, const GUID& subtype,
                   const GUID& formatType)
{
    SStream stream;
    stream.type = type;
    stream.number = number;
    stream.name = std::u16string(name) + u" Stream";
    stream.connection = name;
    stream.bitrate = bitrate;
    stream.bufferWindow = kBufferWindow;
    stream.subtype = subtype;
    stream.formatType = formatType;
    return stream;
}

// The WMA v2 format as FFmpeg's encoder makes it: its block alignment and its codec data follow from the
// rate, channels and bitrate. False when the encoder refuses them.
bool MakeAudio(const SAudio& audio, SStream& stream)
{
    stream = MakeStream(WMMEDIATYPE_Audio, 1, u"Audio", audio.bitrate, WMMEDIASUBTYPE_WMAudioV2,
                        WMFORMAT_WaveFormatEx);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    AVCodecContext* context = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!context)
        return false;
    context->sample_rate = int(audio.rate);
    av_channel_layout_default(&context->ch_layout, audio.channels);
    context->bit_rate = audio.bitrate;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    const bool opened = avcodec_open2(context, codec, nullptr) >= 0;
    if (opened)
    {
        WAVEFORMATEX wave{};
        wave.wFormatTag = WAVE_FORMAT_WMAUDIO2;
        wave.nChannels = audio.channels;
        wave.nSamplesPerSec = audio.rate;
        wave.nAvgBytesPerSec = audio.bitrate / 8;
        wave.nBlockAlign = WORD(context->block_align);
        wave.wBitsPerSample = 16;
        wave.cbSize = WORD(context->extradata_size);
        stream.format.assign(reinterpret_cast<const BYTE*>(&wave),
                             reinterpret_cast<const BYTE*>(&wave) + sizeof wave);
        stream.format.insert(stream.format.end(), context->extradata,
                             context->extradata + context->extradata_size);
        stream.sampleSize = ULONG(context->block_align);
    }
    avcodec_free_context(&context);
    stream.fixedSizeSamples = TRUE;
    return opened;
}

void MakeVideo(const SVideo& picture, const SCodec& codec, SStream& stream)
{
    WMVIDEOINFOHEADER info{};
    info.rcSource = {0, 0, picture.width, picture.height};
    info.rcTarget = info.rcSource;
    info.dwBitRate = picture.bitrate;
    info.AvgTimePerFrame = 10000000 / picture.framesPerSecond;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = codec.fourcc;
    stream = MakeStream(WMMEDIATYPE_Video, 2, u"Video", picture.bitrate, *codec.subtype, WMFORMAT_VideoInfo);
    stream.temporalCompression = TRUE;
    stream.format.assign(reinterpret_cast<const BYTE*>(&info),
                         reinterpret_cast<const BYTE*>(&info) + sizeof info);
    stream.maxKeyFrameSpacing = kKeyFrameSpacing;
    stream.quality = kQuality;
}

bool MakeProfile(WMT_VERSION version, const SCodec& codec, const SEntry& entry, SProfile& profile)
{
    profile.version = version;
    SStream audio;
    if (!MakeAudio(entry.sound, audio))
        return false;
    profile.streams.push_back(audio);
    const std::string sound = "WMA v2 audio, " + Sound(entry.sound) + ", " + Kbps(entry.sound.bitrate);
    if (!entry.video)
    {
        profile.name = Wide("WMA v2 audio " + Kbps(entry.sound.bitrate) + ", " + Sound(entry.sound));
        profile.description = Wide(sound + ".");
        return true;
    }
    if (!avcodec_find_encoder(codec.encoder))
        return false;
    SStream video;
    MakeVideo(entry.picture, codec, video);
    profile.streams.push_back(video);
    const std::string size = std::to_string(entry.picture.width) + "x" + std::to_string(entry.picture.height);
    const std::string rate = std::to_string(entry.picture.framesPerSecond) + " fps";
    profile.name = Wide(std::string(codec.label) + " video " + size + " " + rate + ", " +
                        Kbps(entry.picture.bitrate + entry.sound.bitrate) + " with " +
                        (entry.sound.channels == 1 ? "mono" : "stereo") + " audio");
    profile.description = Wide(std::string(codec.label) + " video, " + size + ", " + rate + ", " +
                               Kbps(entry.picture.bitrate) + "; " + sound + ".");
    return true;
}

std::map<DWORD, std::vector<SProfile>> MakeAll()
{
    std::map<DWORD, std::vector<SProfile>> all;
    for (const SCodec& codec : kCodecs)
    {
        std::vector<SEntry> entries;
        for (const SAudio& audio : kAudioOnly)
            entries.push_back({false, {}, audio});
        entries.insert(entries.end(), std::begin(kWithVideo), std::end(kWithVideo));
        if (codec.version == WMT_VER_9_0)
            entries.insert(entries.end(), std::begin(kVersion9Extra), std::end(kVersion9Extra));
        std::vector<SProfile>& list = all[codec.version];
        // An encoder FFmpeg does not have (or refuses) leaves its profiles out.
        for (const SEntry& entry : entries)
        {
            SProfile profile;
            if (!MakeProfile(codec.version, codec, entry, profile))
                continue;
            list.push_back(std::move(profile));
        }
    }
    return all;
}

// The process-wide record: the lists of every version, and the empty list of any other.
struct StSystemProfiles
{
    std::map<DWORD, std::vector<SProfile>> lists = MakeAll();
    const std::vector<SProfile> none{};
};
StSystemProfiles* sSystemProfiles = nullptr;

const std::map<DWORD, std::vector<SProfile>>& All()
{
    return sSystemProfiles->lists;
}
} // namespace

void StartSystemProfiles()
{
    sSystemProfiles = new StSystemProfiles;
}

void StopSystemProfiles()
{
    delete sSystemProfiles;
    sSystemProfiles = nullptr;
}

const std::vector<SProfile>& USystemProfiles::Get(WMT_VERSION version)
{
    auto found = All().find(version);
    return found == All().end() ? sSystemProfiles->none : found->second;
}

} // namespace wmf
