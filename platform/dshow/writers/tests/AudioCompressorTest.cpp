// The audio compressors: the formats each offers, unconnected and once PCM is connected, and for every one
// a graph that writes a file (WAV, AVI or OGG) that ffprobe reads back with the codec, rate, channels and
// length given.

#include "../../filters/tests/MediaProbe.h"
#include "com/ClassRegistry.h"
#include "dshow/dshow.h"
#include "WritingGraph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace
{

const double kSeconds = 0.5;

// The WAVEFORMATEX of every type a pin offers.
std::vector<WAVEFORMATEX> Formats(IPin* pin)
{
    std::vector<WAVEFORMATEX> formats;
    IEnumMediaTypes* types = nullptr;
    if (FAILED(pin->EnumMediaTypes(&types)))
        return formats;
    AM_MEDIA_TYPE* type = nullptr;
    ULONG fetched = 0;
    while (types->Next(1, &type, &fetched) == S_OK && fetched == 1)
    {
        if (type->formattype == FORMAT_WaveFormatEx && type->cbFormat >= sizeof(WAVEFORMATEX))
            formats.push_back(*reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat));
        DeleteMediaType(type);
    }
    types->Release();
    return formats;
}

// The pin's type of that rate, channels and bit rate (0: the first of that rate and channels); referenced.
AM_MEDIA_TYPE* FindFormat(IPin* pin, DWORD rate, WORD channels, DWORD bitrate, WORD bits = 0)
{
    IEnumMediaTypes* types = nullptr;
    if (FAILED(pin->EnumMediaTypes(&types)))
        return nullptr;
    AM_MEDIA_TYPE* type = nullptr;
    ULONG fetched = 0;
    while (types->Next(1, &type, &fetched) == S_OK && fetched == 1)
    {
        const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
        if (wave->nSamplesPerSec == rate && wave->nChannels == channels &&
            (bitrate == 0 || wave->nAvgBytesPerSec * 8 == bitrate) &&
            (bits == 0 || wave->wBitsPerSample == bits))
            break;
        DeleteMediaType(type);
        type = nullptr;
    }
    types->Release();
    return type;
}

struct SAudioCase
{
    const char16_t* compressor;
    const char* container; // "wav", "avi" or "ogg"
    DWORD rate;
    WORD channels;
    DWORD bitrate; // 0: the first format of the rate and channels
    WORD bits;     // 0: any
    const char* codec;
};

class AudioCompressorTest : public CWritingTest, public ::testing::WithParamInterface<SAudioCase>
{
};

TEST_P(AudioCompressorTest, WritesAFileThatReadsBack)
{
    const SAudioCase& row = GetParam();
    const std::string path = Path(std::string("out.") + row.container);
    {
        CWritingGraph graph;
        IPin* source = graph.AddSource(u"Audio", ToneType(row.rate, row.channels),
                                       ToneSamples(row.rate, row.channels, kSeconds));
        IBaseFilter* compressor = CreateCompressor(CLSID_AudioCompressorCategory, row.compressor);
        ASSERT_NE(compressor, nullptr);
        const std::string container = row.container;
        const CLSID& muxClass = container == "avi"   ? CLSID_AviDest
                                : container == "ogg" ? CLSID_OutsideOggMux
                                                     : CLSID_OutsideWavMux;
        IBaseFilter* mux = CreateFilter(muxClass);
        ASSERT_EQ(graph.Add(compressor, u"Encoder"), S_OK);
        ASSERT_EQ(graph.Add(mux, u"Mux"), S_OK);
        IBaseFilter* writer =
            graph.AddFileWriter(container == "ogg" ? CLSID_OutsideFileSink : CLSID_FileWriter, path);
        ASSERT_EQ(graph.Connect(source, compressor), S_OK);
        IPin* compressed = PinOf(compressor, PINDIR_OUTPUT);
        AM_MEDIA_TYPE* format = FindFormat(compressed, row.rate, row.channels, row.bitrate, row.bits);
        ASSERT_NE(format, nullptr);
        IPin* muxIn = PinOf(mux, PINDIR_INPUT);
        ASSERT_EQ(graph.Graph()->ConnectDirect(compressed, muxIn, format), S_OK);
        DeleteMediaType(format);
        IPin* muxed = PinOf(mux, PINDIR_OUTPUT);
        ASSERT_EQ(graph.Connect(muxed, writer), S_OK);
        ASSERT_EQ(graph.Run(20000), S_OK);
        muxIn->Release();
        muxed->Release();
        compressed->Release();
        compressor->Release();
        mux->Release();
    }
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(path, &probed));
    const SProbedStream* audio = probed.First("audio");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->codec, row.codec);
    EXPECT_EQ(audio->sampleRate, int(row.rate));
    EXPECT_EQ(audio->channels, int(row.channels));
    // The whole tone, give or take a codec frame and the encoder's delay.
    EXPECT_NEAR(double(audio->samples) / row.rate, kSeconds, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCodec, AudioCompressorTest,
    ::testing::Values(SAudioCase{u"PCM", "wav", 44100, 2, 0, 16, "pcm_s16le"},
                      SAudioCase{u"PCM", "wav", 22050, 1, 0, 8, "pcm_u8"},
                      SAudioCase{u"Microsoft ADPCM", "wav", 22050, 2, 0, 0, "adpcm_ms"},
                      SAudioCase{u"CCITT A-Law", "wav", 8000, 1, 0, 0, "pcm_alaw"},
                      SAudioCase{u"CCITT u-Law", "avi", 11025, 2, 0, 0, "pcm_mulaw"},
                      SAudioCase{u"IMA ADPCM", "wav", 44100, 2, 0, 0, "adpcm_ima_wav"},
                      SAudioCase{u"GSM 6.10", "wav", 8000, 1, 0, 0, "gsm_ms"},
                      SAudioCase{u"MPEG Layer-2", "avi", 44100, 2, 192000, 0, "mp2"},
                      SAudioCase{u"MPEG Layer-3", "avi", 44100, 2, 128000, 0, "mp3"},
                      SAudioCase{u"MPEG Layer-3", "wav", 22050, 1, 32000, 0, "mp3"},
                      SAudioCase{u"Windows Media Audio V2", "avi", 44100, 2, 128000, 0, "wmav2"},
                      SAudioCase{u"AC-3 ACM Codec", "wav", 48000, 2, 192000, 0, "ac3"},
                      SAudioCase{u"Vorbis Encoder", "ogg", 44100, 2, 128000, 0, "vorbis"},
                      SAudioCase{u"Vorbis Encoder", "avi", 22050, 1, 48000, 0, "vorbis"}),
    [](const ::testing::TestParamInfo<SAudioCase>& info)
    { return std::string(info.param.codec) + "_" + std::to_string(info.param.rate); });

// Every format a compressor lists is one its encoder makes: PCM connected at each listed rate (and
// channel count, for the codecs that keep it) offers a type for each format listed there.
TEST(AudioCompressorFormats, EveryListedFormatIsOneTheEncoderMakes)
{
    const char16_t* compressors[] = {u"PCM",
                                     u"Microsoft ADPCM",
                                     u"CCITT A-Law",
                                     u"CCITT u-Law",
                                     u"IMA ADPCM",
                                     u"GSM 6.10",
                                     u"MPEG Layer-2",
                                     u"MPEG Layer-3",
                                     u"Windows Media Audio V2",
                                     u"AC-3 ACM Codec",
                                     u"Vorbis Encoder"};
    for (const char16_t* name : compressors)
    {
        SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
        IBaseFilter* compressor = CreateCompressor(CLSID_AudioCompressorCategory, name);
        ASSERT_NE(compressor, nullptr);
        IPin* output = PinOf(compressor, PINDIR_OUTPUT);
        const std::vector<WAVEFORMATEX> listed = Formats(output);
        ASSERT_FALSE(listed.empty());
        const bool pcm = listed[0].wFormatTag == WAVE_FORMAT_PCM;
        // Listed formats by rate and channels (by rate alone for PCM, which converts channels).
        std::map<std::pair<DWORD, WORD>, std::multiset<std::tuple<WORD, WORD, DWORD>>> groups;
        for (const WAVEFORMATEX& wave : listed)
            groups[{DWORD(wave.nSamplesPerSec), WORD(pcm ? 2 : wave.nChannels)}].insert(
                {WORD(wave.nChannels), WORD(wave.wBitsPerSample), DWORD(wave.nAvgBytesPerSec)});
        output->Release();
        compressor->Release();

        for (const auto& [key, formats] : groups)
        {
            CWritingGraph graph;
            IPin* source = graph.AddSource(u"Audio", ToneType(key.first, key.second), {});
            IBaseFilter* filter = CreateCompressor(CLSID_AudioCompressorCategory, name);
            ASSERT_EQ(graph.Add(filter, u"Encoder"), S_OK);
            ASSERT_EQ(graph.Connect(source, filter), S_OK) << key.first << " Hz";
            IPin* pin = PinOf(filter, PINDIR_OUTPUT);
            std::multiset<std::tuple<WORD, WORD, DWORD>> offered;
            for (const WAVEFORMATEX& wave : Formats(pin))
            {
                EXPECT_EQ(DWORD(wave.nSamplesPerSec), key.first);
                offered.insert(
                    {WORD(wave.nChannels), WORD(wave.wBitsPerSample), DWORD(wave.nAvgBytesPerSec)});
            }
            EXPECT_EQ(offered, formats) << key.first << " Hz, " << key.second << " channels";
            pin->Release();
            filter->Release();
        }
    }
}

TEST(AudioCompressorFormats, ListTheRatesChannelsBitsAndBitRatesOfTheirCodecs)
{
    struct SListed
    {
        const char16_t* compressor;
        WORD tag;
        DWORD rate;
        WORD channels;
        WORD bits;
        DWORD bitrate;
    };
    const SListed rows[] = {
        {u"PCM", WAVE_FORMAT_PCM, 22050, 1, 8, 176400},
        {u"PCM", WAVE_FORMAT_PCM, 48000, 2, 16, 1536000},
        {u"MPEG Layer-3", 0x55, 44100, 2, 0, 128000},
        {u"MPEG Layer-3", 0x55, 8000, 1, 0, 8000},
        {u"CCITT A-Law", 6, 8000, 1, 8, 64000},
        {u"Windows Media Audio V2", 0x161, 44100, 2, 16, 128000},
    };
    for (const SListed& row : rows)
    {
        IBaseFilter* compressor = CreateCompressor(CLSID_AudioCompressorCategory, row.compressor);
        ASSERT_NE(compressor, nullptr);
        IPin* output = PinOf(compressor, PINDIR_OUTPUT);
        bool found = false;
        for (const WAVEFORMATEX& wave : Formats(output))
            found = found || (wave.wFormatTag == row.tag && wave.nSamplesPerSec == row.rate &&
                              wave.nChannels == row.channels && wave.wBitsPerSample == row.bits &&
                              wave.nAvgBytesPerSec * 8 == row.bitrate);
        EXPECT_TRUE(found) << row.rate << " " << row.channels << " " << row.bitrate;
        output->Release();
        compressor->Release();
    }
}

} // namespace
