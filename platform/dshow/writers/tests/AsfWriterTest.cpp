// The WM ASF Writer with the system profiles of the Windows Media runtime: the profile makes the pins, the
// pictures and sound are encoded as it says (scaled and resampled where they differ) and the file reads
// back with the profile's codecs, size and rates.

#include "../../filters/tests/MediaProbe.h"
#include "com/ClassRegistry.h"
#include "dshow/dshow.h"
#include "win32/Module.h"
#include "wmf/WmSdk.h"
#include "WritingGraph.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{

const REFERENCE_TIME kFrame = 400000;

// A stream's media type out of a profile.
struct SProfileStream
{
    bool video = false;
    std::vector<BYTE> type; // WM_MEDIA_TYPE and its format block
    const WM_MEDIA_TYPE* Type() const { return reinterpret_cast<const WM_MEDIA_TYPE*>(type.data()); }
};

std::vector<SProfileStream> Streams(IWMProfile* profile)
{
    std::vector<SProfileStream> streams;
    DWORD count = 0;
    profile->GetStreamCount(&count);
    for (DWORD i = 0; i < count; ++i)
    {
        IWMStreamConfig* config = nullptr;
        profile->GetStream(i, &config);
        IWMMediaProps* props = nullptr;
        config->QueryInterface(IID_IWMMediaProps, reinterpret_cast<void**>(&props));
        DWORD size = 0;
        props->GetMediaType(nullptr, &size);
        SProfileStream stream;
        stream.type.resize(size);
        props->GetMediaType(reinterpret_cast<WM_MEDIA_TYPE*>(stream.type.data()), &size);
        stream.video = stream.Type()->majortype == WMMEDIATYPE_Video;
        props->Release();
        config->Release();
        streams.push_back(std::move(stream));
    }
    return streams;
}

class AsfWriterTest : public CWritingTest
{
protected:
    void SetUp() override
    {
        CWritingTest::SetUp();
        mRuntime = LoadLibraryA("wmvcore.dll");
        ASSERT_NE(mRuntime, nullptr);
        auto create =
            reinterpret_cast<PFN_WMCreateProfileManager>(GetProcAddress(mRuntime, "WMCreateProfileManager"));
        ASSERT_NE(create, nullptr);
        IWMProfileManager* manager = nullptr;
        ASSERT_EQ(create(&manager), S_OK);
        ASSERT_EQ(manager->QueryInterface(IID_IWMProfileManager2, reinterpret_cast<void**>(&mManager)), S_OK);
        manager->Release();
    }
    void TearDown() override
    {
        if (mManager)
            mManager->Release();
        if (mRuntime)
            FreeLibrary(mRuntime);
        CWritingTest::TearDown();
    }

    // The first system profile of the version with video and audio; referenced.
    IWMProfile* VideoProfile(WMT_VERSION version)
    {
        mManager->SetSystemProfileVersion(version);
        DWORD count = 0;
        mManager->GetSystemProfileCount(&count);
        for (DWORD i = 0; i < count; ++i)
        {
            IWMProfile* profile = nullptr;
            if (FAILED(mManager->LoadSystemProfile(i, &profile)))
                continue;
            for (const SProfileStream& stream : Streams(profile))
                if (stream.video)
                    return profile;
            profile->Release();
        }
        return nullptr;
    }

    HMODULE mRuntime = nullptr;
    IWMProfileManager2* mManager = nullptr;
};

struct SVersion
{
    WMT_VERSION version;
    const char* codec;
};

class AsfWriterVersionTest : public AsfWriterTest, public ::testing::WithParamInterface<SVersion>
{
};

TEST_P(AsfWriterVersionTest, WritesTheProfilesCodecsSizeAndRates)
{
    IWMProfile* profile = VideoProfile(GetParam().version);
    ASSERT_NE(profile, nullptr);
    LONG width = 0, height = 0;
    DWORD rate = 0;
    WORD channels = 0;
    for (const SProfileStream& stream : Streams(profile))
    {
        if (stream.video)
        {
            const auto* info = reinterpret_cast<const WMVIDEOINFOHEADER*>(stream.Type()->pbFormat);
            width = info->bmiHeader.biWidth;
            height = info->bmiHeader.biHeight;
        }
        else
        {
            const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(stream.Type()->pbFormat);
            rate = wave->nSamplesPerSec;
            channels = wave->nChannels;
        }
    }

    const std::string path = Path("out.wmv");
    {
        CWritingGraph graph;
        // Neither the size nor the sound's format is the profile's.
        IPin* video =
            graph.AddSource(u"Video", PatternType(200, 150, kFrame), PatternFrames(200, 150, 25, kFrame));
        IPin* audio = graph.AddSource(u"Audio", ToneType(48000, 2), ToneSamples(48000, 2, 1.0));
        IBaseFilter* writer = CreateFilter(CLSID_WMAsfWriter);
        IConfigAsfWriter* config = nullptr;
        ASSERT_EQ(writer->QueryInterface(IID_IConfigAsfWriter, reinterpret_cast<void**>(&config)), S_OK);
        ASSERT_EQ(config->ConfigureFilterUsingProfile(profile), S_OK);
        EXPECT_EQ(config->SetIndexMode(FALSE), S_OK);
        IFileSinkFilter* sink = nullptr;
        writer->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&sink));
        ASSERT_EQ(sink->SetFileName(std::u16string(path.begin(), path.end()).c_str(), nullptr), S_OK);
        sink->Release();
        graph.Add(writer, u"WMV Writer");

        IPin* audioIn = PinOf(writer, PINDIR_INPUT, 0);
        IPin* videoIn = PinOf(writer, PINDIR_INPUT, 1);
        ASSERT_NE(videoIn, nullptr);
        EXPECT_EQ(PinName(audioIn), u"Audio Input 01");
        EXPECT_EQ(PinName(videoIn), u"Video Input 01");
        EXPECT_TRUE(FAILED(graph.Connect(audio, videoIn)));
        ASSERT_EQ(graph.Connect(video, videoIn), S_OK);
        ASSERT_EQ(graph.Connect(audio, audioIn), S_OK);
        // The profile stays while the pins are connected.
        EXPECT_EQ(config->ConfigureFilterUsingProfile(profile), VFW_E_ALREADY_CONNECTED);
        ASSERT_EQ(graph.Run(30000), S_OK);

        IMediaSeeking* seeking = nullptr;
        ASSERT_EQ(writer->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
        LONGLONG position = 0;
        seeking->GetCurrentPosition(&position);
        EXPECT_NEAR(double(position) / UNITS, 1.0, 0.15); // give or take a frame of each stream
        seeking->Release();
        audioIn->Release();
        videoIn->Release();
        config->Release();
        writer->Release();
    }
    profile->Release();

    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(path, &probed));
    const SProbedStream* video = probed.First("video");
    const SProbedStream* audio = probed.First("audio");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(video->codec, GetParam().codec);
    EXPECT_EQ(video->width, width);
    EXPECT_EQ(video->height, height);
    EXPECT_EQ(audio->codec, "wmav2");
    EXPECT_EQ(audio->sampleRate, int(rate));
    EXPECT_EQ(audio->channels, int(channels));
    EXPECT_NEAR(double(audio->samples) / rate, 1.0, 0.1);
    ASSERT_FALSE(video->frameTimes.empty());
    EXPECT_NEAR(video->frameTimes.back(), 1.0, 0.15);
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, AsfWriterVersionTest,
                         ::testing::Values(SVersion{WMT_VER_4_0, "msmpeg4v3"}, SVersion{WMT_VER_7_0, "wmv1"},
                                           SVersion{WMT_VER_8_0, "wmv2"}, SVersion{WMT_VER_9_0, "wmv2"}),
                         [](const ::testing::TestParamInfo<SVersion>& info)
                         { return "version" + std::to_string(info.param.version >> 16); });

// A profile left with its video stream alone (as a writer of pictures only asks for) makes one pin.
TEST_F(AsfWriterTest, AProfileOfPicturesOnlyWritesPicturesOnly)
{
    IWMProfile* profile = VideoProfile(WMT_VER_8_0);
    ASSERT_NE(profile, nullptr);
    DWORD count = 0;
    profile->GetStreamCount(&count);
    for (DWORD i = count; i-- > 0;)
    {
        IWMStreamConfig* config = nullptr;
        profile->GetStream(i, &config);
        GUID kind;
        config->GetStreamType(&kind);
        if (kind != WMMEDIATYPE_Video)
            profile->RemoveStream(config);
        config->Release();
    }
    const std::string path = Path("silent.wmv");
    {
        CWritingGraph graph;
        IPin* video =
            graph.AddSource(u"Video", PatternType(160, 120, kFrame), PatternFrames(160, 120, 10, kFrame));
        IBaseFilter* writer = CreateFilter(CLSID_WMAsfWriter);
        IConfigAsfWriter* config = nullptr;
        writer->QueryInterface(IID_IConfigAsfWriter, reinterpret_cast<void**>(&config));
        ASSERT_EQ(config->ConfigureFilterUsingProfile(profile), S_OK);
        IWMProfile* current = nullptr;
        EXPECT_EQ(config->GetCurrentProfile(&current), S_OK);
        EXPECT_EQ(current, profile);
        current->Release();
        IFileSinkFilter* sink = nullptr;
        writer->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&sink));
        sink->SetFileName(std::u16string(path.begin(), path.end()).c_str(), nullptr);
        sink->Release();
        graph.Add(writer, u"WMV Writer");
        EXPECT_EQ(PinOf(writer, PINDIR_INPUT, 1), nullptr);
        ASSERT_EQ(graph.Connect(video, writer), S_OK);
        ASSERT_EQ(graph.Run(20000), S_OK);
        config->Release();
        writer->Release();
    }
    profile->Release();
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(path, &probed));
    EXPECT_NE(probed.First("video"), nullptr);
    EXPECT_EQ(probed.First("audio"), nullptr);
}

} // namespace
