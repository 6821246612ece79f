// The media system registry on this machine: the compressors FFmpeg encodes here and no others, no
// capture devices, the type tables exactly as the system numbers them, and the process-wide registry.

#include "GraphFixture.h"
#include "SystemTestFilters.h"

#include "graphkit/DirectShowSystem.h"

#include "corekit/Listener.h"

#include <gtest/gtest.h>

namespace
{

class DirectShowSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { USystemTestFilters::Register(); }
    CTemporaryHome mHome;
};

std::vector<std::string> Names(const CDirectShowSystem& system, bool video)
{
    std::vector<std::string> names;
    const int count = video ? system.GetVideoCompressorCount() : system.GetAudioCompressorCount();
    for (int i = 0; i < count; ++i)
        names.push_back(video ? std::string(system.GetVideoCompressor(i)->GetName())
                              : std::string(system.GetAudioCompressor(i)->GetName()));
    return names;
}

TEST_F(DirectShowSystemTest, ListsTheCompressorsOfThisMachineAndNoDevices)
{
    CDirectShowSystem system;
    EXPECT_EQ(Names(system, true),
              (std::vector<std::string>{"Microsoft Video 1", "Cinepak Codec by Radius",
                                        "Microsoft MPEG-4 Video Codec V3", "DivX MPEG-4 Codec",
                                        "Windows Media Video V7", "Windows Media Video V8",
                                        "MJPEG Compressor", "DV Video Encoder", "MPEG-1 Video Encoder"}));
    EXPECT_EQ(Names(system, false),
              (std::vector<std::string>{"PCM", "Microsoft ADPCM", "CCITT A-Law", "CCITT u-Law", "IMA ADPCM",
                                        "GSM 6.10", "MPEG Layer-2", "MPEG Layer-3", "Windows Media Audio V2",
                                        "AC-3 ACM Codec", "Vorbis Encoder", "ACM Wrapper"}));

    // Each audio compressor with the formats its codec makes, in bitrate order.
    CAudioCompressor* mp3 = system.FindAudioCompressor(AudioTypeMp3);
    ASSERT_NE(mp3, nullptr);
    EXPECT_EQ(mp3->GetName(), "MPEG Layer-3");
    EXPECT_TRUE(mp3->HasSetting(44100, 2, 0, 128000));
    for (int i = 1; i < mp3->GetSettingCount(); ++i)
        EXPECT_LE(mp3->GetSetting(i - 1)->GetBitrate(), mp3->GetSetting(i)->GetBitrate());
    EXPECT_EQ(system.FindAudioCompressor(AudioTypePcm), system.FindAudioCompressor("PCM"));
    EXPECT_EQ(system.FindAudioCompressor(AudioTypeTrueSpeech), nullptr); // not on this machine
    EXPECT_EQ(system.FindVideoCompressor(VideoTypeMotionJpeg),
              system.FindVideoCompressor("MJPEG Compressor"));
    EXPECT_EQ(system.FindAudioCompressor(AudioTypeAc3), nullptr); // no table entry, no internal name
    // The ACM layer's PCM is the reference of the rates: MP3 goes up to 48 kHz, as the layer does.
    CAudioCompressor* acm = system.FindAudioCompressor("ACM Wrapper");
    ASSERT_NE(acm, nullptr);
    EXPECT_TRUE(acm->HasSetting(44100, 2, 16));
    EXPECT_EQ(system.GetHighestSampleRate(system.FindAudioCompressor("MPEG Layer-3")), 48000u);

    // A machine without capture devices.
    EXPECT_EQ(system.GetVideoDeviceCount(), 0);
    EXPECT_EQ(system.GetAudioDeviceCount(), 0);
    EXPECT_EQ(system.FindFirstVideoCapture(), "");
    CString connector = "untouched";
    EXPECT_EQ(system.FindFirstAudioCapture(connector), "");
    EXPECT_EQ(connector, "untouched");
}

TEST_F(DirectShowSystemTest, TheTypeTablesAreTheSystemsNumbersAndNames)
{
    CDirectShowSystem system;
    const std::vector<std::pair<LONG, std::string>> splitters = {
        {1, "AVI"},          {2, "MPEG-1 Video"},    {3, "MPEG-2 Video"}, {4, "Windows Media Video"},
        {5, "WAV Audio"},    {6, "QuickTime Video"}, {7, "RealVideo"},    {8, "DV Camcorder"},
        {9, "Analog Video"}, {10, "MIDI Audio"},     {11, "MOD Audio"}};
    ASSERT_EQ(system.GetSplitterTypeCount(), int(splitters.size()));
    for (int i = 0; i < system.GetSplitterTypeCount(); ++i)
    {
        EXPECT_EQ(std::string(system.GetSplitterName(i)), splitters[size_t(i)].second);
        EXPECT_EQ(system.GetSplitterType(splitters[size_t(i)].second.c_str()), splitters[size_t(i)].first);
    }
    struct SVideo
    {
        LONG type;
        const char* name;
        const char* internal;
    };
    const SVideo videos[] = {{14, "Cinepak", "cvid"},
                             {6, "Intel Indeo\xC2\xAE Video 3", "iv32"},
                             {7, "Intel Indeo\xC2\xAE Video 4", "iv41"},
                             {8, "Intel Indeo\xC2\xAE video 5", "iv50"},
                             {15, "Microsoft RLE", "mrle"},
                             {16, "Microsoft Video 1", "msvc"},
                             {9, "Motion JPEG", "MJPEG Compressor"},
                             {1010, "TechSmith Screen Capture", "tscc"}};
    ASSERT_EQ(system.GetVideoTypeCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(system.GetVideoType(i), videos[i].type);
        EXPECT_EQ(system.GetVideoName(i), videos[i].name);
        EXPECT_EQ(system.GetVideoInternalName(EVideoType(videos[i].type)), videos[i].internal);
    }
    const std::vector<std::tuple<LONG, std::string, std::string>> audios = {
        {2, "Uncompressed", "PCM"},
        {11, "DSP Group TrueSpeech", "DSP Group TrueSpeech(TM)"},
        {12, "Microsoft ADPCM", "Microsoft ADPCM"},
        {4, "MP3", "MPEG Layer-3"},
        {15, "Windows Media Audio V2", "Windows Media Audio V2"}};
    ASSERT_EQ(system.GetAudioTypeCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(system.GetAudioType(i), std::get<0>(audios[size_t(i)]));
        EXPECT_EQ(std::string(system.GetAudioName(i)), std::get<1>(audios[size_t(i)]));
        EXPECT_EQ(std::string(system.GetAudioInternalName(EAudioType(std::get<0>(audios[size_t(i)])))),
                  std::get<2>(audios[size_t(i)]));
    }

    // Beyond the tables.
    EXPECT_EQ(system.GetVideoType(8), VideoTypeNone);
    EXPECT_EQ(system.GetAudioType(5), AudioTypePcm);
    EXPECT_EQ(system.GetVideoType(-1), VideoTypeNone);
    EXPECT_EQ(system.GetVideoType("Cinepak"), VideoTypeCinepak);
    EXPECT_EQ(system.GetVideoType("cvid"), EVideoType(0)); // internal names are not display names
    EXPECT_EQ(system.GetAudioType("Nothing"), EAudioType(0));
    EXPECT_EQ(system.GetSplitterTypeName(SplitterTypeOgg), "");
    EXPECT_EQ(system.GetSplitterName(11), "");
    EXPECT_EQ(system.GetVideoTypeName(VideoTypeMpeg4), "");
    EXPECT_EQ(system.GetSplitterType("Unknown"), SplitterTypeNone);
}

TEST_F(DirectShowSystemTest, OfTwoCompressorsOfOneNameTheLaterIsFound)
{
    USystemTestFilters::SetFormats(CLSID_SystemTestCodecA, {{8000, 1, 16, 64000}});
    USystemTestFilters::SetFormats(CLSID_SystemTestCodecB, {{11025, 1, 16, 96000}});
    USystemTestFilters::AddDevice(CLSID_AudioCompressorCategory, "zz1Twin", "Twin Codec",
                                  CLSID_SystemTestCodecA);
    USystemTestFilters::AddDevice(CLSID_AudioCompressorCategory, "zz2Twin", "Twin Codec",
                                  CLSID_SystemTestCodecB);
    CDirectShowSystem system;
    CAudioCompressor* twin = system.FindAudioCompressor("Twin Codec");
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->HasSetting(11025));
    EXPECT_FALSE(twin->HasSetting(8000));

    // Against a reference of the ACM layer that goes to 11025 Hz only (the last of that name is used).
    CAudioCompressor* reference = system.CreateAudioCompressor("ACM Wrapper");
    for (ULONG rate : {8000u, 11025u})
    {
        auto* setting = new CAudioCompressorSetting;
        setting->SetSampleRate(rate);
        reference->AddSetting(setting);
    }
    CAudioCompressor* wide = system.CreateAudioCompressor("Wide");
    for (ULONG rate : {8000u, 11025u, 48000u})
    {
        auto* setting = new CAudioCompressorSetting;
        setting->SetSampleRate(rate);
        wide->AddSetting(setting);
    }
    EXPECT_EQ(system.GetHighestSampleRate(wide), 11025u);
    EXPECT_EQ(system.GetHighestSampleRate(reference), 11025u); // its own
}

TEST_F(DirectShowSystemTest, TheFirstAudioDeviceAndItsMicrophone)
{
    USystemTestFilters::AddDevice(CLSID_AudioInputDeviceCategory, "Test Input", "Test Input",
                                  CLSID_SystemTestCapture);
    CDirectShowSystem system;
    ASSERT_EQ(system.GetAudioDeviceCount(), 1);
    EXPECT_EQ(system.GetAudioDevice(0)->GetDisplayName(),
              "@device:sw:{33D9A762-90C8-11D0-BD43-00A0C911CE86}\\Test Input");
    CString connector;
    EXPECT_EQ(system.FindFirstAudioCapture(connector), "Test Input");
    EXPECT_EQ(connector, "Microphone");
    EXPECT_EQ(system.GetAudioDevice(0)->GetAudioConnectorCount(), 0); // deselected again
    EXPECT_EQ(system.GetAudioDeviceByName("Test Input"), system.GetAudioDevice(0));
    EXPECT_EQ(system.GetAudioDeviceByName("test input"), nullptr); // exactly
}

class CRecorder : public CListener
{
public:
    bool ListenToMessage(LONG message, const void* a, const void*) override
    {
        messages.push_back({message, a});
        return true;
    }
    std::vector<std::pair<LONG, const void*>> messages;
};

TEST_F(DirectShowSystemTest, TheFirstRegistryIsTheProcessWideOneWhileItLives)
{
    EXPECT_EQ(CDirectShowSystem::sSystem, nullptr);
    auto* first = new CDirectShowSystem;
    EXPECT_EQ(CDirectShowSystem::sSystem, first);
    auto* second = new CDirectShowSystem;
    EXPECT_EQ(CDirectShowSystem::sSystem, first);
    delete first;
    EXPECT_EQ(CDirectShowSystem::sSystem, nullptr);
    // Without a process-wide registry the look-up by name finds nothing rather than failing.
    EXPECT_EQ(second->GetAudioDeviceByName("Test Input"), nullptr);

    CRecorder recorder;
    second->AddListener(&recorder);
    auto* device = new CAudioCaptureDevice;
    second->AddAudioDevice(device);
    second->RemoveAudioDevice(device);
    EXPECT_EQ(recorder.messages,
              (std::vector<std::pair<LONG, const void*>>{{MessageAudioDeviceAdded, device},
                                                         {MessageAudioDeviceRemoved, device}}));
    delete device;
    second->RemoveListener(&recorder);
    delete second;
    EXPECT_EQ(CDirectShowSystem::sSystem, nullptr);
}

} // namespace
