// The setting monitors over the real media system: audio values moved into what the chosen compressor
// does, the container choosing the audio type, and a video job's Windows Media profile kept one that its
// version has.

#include "PanelTest.h"

#include "mediapanels/AudioCodecMonitor.h"
#include "mediapanels/AudioSourceMonitor.h"
#include "mediapanels/AudioWriterMonitor.h"
#include "mediapanels/VideoWriterMonitor.h"
#include "mediapanels/WmVideoWriterMonitor.h"

#include "graphkit/AudioCompressor.h"
#include "graphkit/CaptureDevice.h"
#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"
#include "mediamodel/AudioCodec.h"
#include "mediamodel/AudioSource.h"
#include "mediamodel/AudioWriterSetting.h"
#include "mediamodel/PersistFile.h"
#include "mediamodel/VideoType.h"
#include "mediamodel/WmCodec.h"

#include <memory>

using namespace paneltest;

namespace
{
class MonitorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        system = std::make_unique<CWindowsMediaSystem>();
        ASSERT_EQ(CDirectShowSystem::sSystem, system.get());
    }
    void TearDown() override { system.reset(); }

    // A compressor of the system that cannot do the rate, with its audio type; null when there is none.
    CAudioCompressor* CompressorWithout(ULONG rate, EAudioType& type)
    {
        for (int i = 0; i < system->GetAudioTypeCount(); ++i)
        {
            type = system->GetAudioType(i);
            CAudioCompressor* compressor = system->FindAudioCompressor(type);
            if (compressor && compressor->GetSettingCount() > 0 && !compressor->HasSetting(rate))
                return compressor;
        }
        return nullptr;
    }

    CTemporaryHome home;
    std::unique_ptr<CWindowsMediaSystem> system;
};

std::string NameOf(CWmProfile* profile)
{
    return profile ? std::string(profile->GetName()) : std::string();
}
} // namespace

TEST_F(MonitorTest, AnAudioCodecFollowsItsCompressorThroughTheWholeChain)
{
    EAudioType type{};
    CAudioCompressor* compressor = CompressorWithout(12345, type);
    ASSERT_NE(compressor, nullptr);
    CAudioCodec codec;
    codec.SetSampleRate(12345);
    codec.SetChannelCount(2);
    codec.SetBitsPerSample(16);
    codec.SetBitrate(7);
    CAudioCodecMonitor monitor;
    monitor.SetAudioCodec(&codec);
    codec.SetAudioType(type);
    EXPECT_EQ(monitor.GetCompressor(), compressor);
    // The rate is the compressor's highest; channels, bits and bitrate are then ones it does.
    EXPECT_EQ(codec.GetSampleRate(), system->GetHighestSampleRate(compressor));
    EXPECT_TRUE(compressor->HasSetting(codec.GetSampleRate(), codec.GetChannelCount(),
                                       codec.GetBitsPerSample(), codec.GetBitrate()))
        << codec.GetSampleRate() << " " << codec.GetChannelCount() << " " << codec.GetBitsPerSample() << " "
        << codec.GetBitrate();

    // A later change of the channels re-checks the bits and bitrate after them.
    codec.SetChannelCount(codec.GetChannelCount() == 1 ? 2 : 1);
    if (compressor->HasSetting(codec.GetSampleRate(), codec.GetChannelCount()))
    {
        EXPECT_TRUE(compressor->HasSetting(codec.GetSampleRate(), codec.GetChannelCount(),
                                           codec.GetBitsPerSample(), codec.GetBitrate()));
    }
    // Unbound, it changes nothing more.
    monitor.SetAudioCodec(nullptr);
    codec.SetSampleRate(12345);
    EXPECT_EQ(codec.GetSampleRate(), 12345u);
}

TEST_F(MonitorTest, TheContainerChoosesTheAudioTypeOfAFlatSetting)
{
    CAudioWriterSetting setting;
    CAudioWriterMonitor monitor;
    monitor.SetSetting(&setting);
    struct SCase
    {
        LONG container;
        LONG audioType;
    } cases[] = {{2, 4}, {4, 6}, {5, 2}};
    for (const SCase& c : cases)
    {
        setting.SetAudioType(c.container == 5 ? 4 : 2);
        setting.SetSplitterType(c.container);
        EXPECT_EQ(setting.GetAudioType(), c.audioType) << c.container;
    }
    // WAV with PCM at a rate the ACM wrapper does not do: 22050.
    ASSERT_NE(system->FindAudioCompressor("ACM Wrapper"), nullptr);
    // (A changed rate alone is not corrected: only the values after it are.)
    setting.SetSplitterType(2);
    setting.SetSampleRate(12345);
    EXPECT_EQ(setting.GetSampleRate(), 12345u);
    setting.SetSplitterType(5);
    EXPECT_EQ(setting.GetAudioType(), 2);
    ASSERT_FALSE(system->FindAudioCompressor("ACM Wrapper")->HasSetting(12345));
    EXPECT_EQ(setting.GetSampleRate(), 22050u);
    // Windows Media: a bitrate one of the profiles has.
    setting.SetAudioBitrate(1);
    setting.SetSplitterType(4);
    EXPECT_EQ(setting.GetAudioBitrate(), system->FindClosestBitrate(1, false, true));
}

TEST_F(MonitorTest, AVideoSettingGetsAKnownVideoTypeAndAProfile)
{
    CVideoWriterSetting setting;
    setting.SetSplitterType(4);
    setting.SetProfile("");
    setting.SetVideoType(9999);
    CVideoWriterMonitor monitor;
    monitor.SetSetting(&setting);
    EXPECT_EQ(std::string(setting.GetProfile()), NameOf(system->FindCloseMatch(0, 131072, true, true)));
    EXPECT_FALSE(std::string(setting.GetProfile()).empty());
    setting.SetSplitterType(1);
    EXPECT_EQ(setting.GetVideoType(), system->GetVideoType(0));
}

TEST_F(MonitorTest, TheJobsProfileStaysOneItsVersionHas)
{
    CVideoType type;
    CPersistFile file;
    file.SetFilePath("/media/out/movie.avi");
    CWmCodec& codec = type.GetWmCodec();
    codec.SetVersion(8);
    codec.SetProfile("No such profile");
    CWmVideoWriterMonitor monitor(false);
    monitor.SetFile(&file);
    monitor.SetMedia(&type);
    ASSERT_EQ(monitor.GetWmCodec(), &codec);
    // Not found: the version's profile with video closest to 131072.
    std::string expected = NameOf(system->FindCloseMatch(8, 131072, true, true));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::string(codec.GetProfile()), expected);

    // The container follows into the file's extension.
    type.SetSplitterType(4);
    EXPECT_STREQ(file.GetFilePath(), "/media/out/movie.wmv");

    // A profile of another version: the closest in bitrate to it among the new version's.
    CWmProfile* other = nullptr;
    for (int i = 0; i < system->GetProfileCount() && !other; ++i)
        if (system->GetProfile(i)->GetVersion() == 9 && system->GetProfile(i)->HasVideo())
            other = system->GetProfile(i);
    ASSERT_NE(other, nullptr);
    codec.SetVersion(9);
    codec.SetProfile(other->GetName());
    EXPECT_EQ(std::string(codec.GetProfile()), NameOf(other));
    codec.SetVersion(7);
    EXPECT_EQ(std::string(codec.GetProfile()),
              NameOf(system->FindCloseMatch(7, other->GetBitrate(), true, true)));

    // A version without profiles: no profile.
    codec.SetVersion(5);
    EXPECT_EQ(std::string(codec.GetProfile()), "");
}

TEST_F(MonitorTest, AnAudioRuleProfileNeedsOnlyAudio)
{
    CWmProfile* audioOnly = nullptr;
    for (int i = 0; i < system->GetProfileCount() && !audioOnly; ++i)
        if (!system->GetProfile(i)->HasVideo() && system->GetProfile(i)->HasAudio())
            audioOnly = system->GetProfile(i);
    ASSERT_NE(audioOnly, nullptr);
    CVideoType type;
    CWmCodec& codec = type.GetWmCodec();
    codec.SetVersion(audioOnly->GetVersion());
    codec.SetProfile(audioOnly->GetName());
    CWmVideoWriterMonitor audioMonitor(true);
    audioMonitor.SetMedia(&type);
    EXPECT_EQ(std::string(codec.GetProfile()), NameOf(audioOnly));
    audioMonitor.SetMedia(nullptr);
    // By the video rule the same profile is replaced by one with video.
    CWmVideoWriterMonitor videoMonitor(false);
    videoMonitor.SetMedia(&type);
    CWmProfile* now = system->GetProfile(codec.GetVersion(), codec.GetProfile());
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->HasVideo());
}

TEST_F(MonitorTest, ACaptureSourceGetsADeviceAndItsMicrophoneInput)
{
    CAudioSource source;
    CAudioSourceMonitor monitor;
    source.SetConnector("Line");
    monitor.SetAudioSource(&source);
    if (system->GetAudioDeviceCount() == 0)
    {
        // Nothing to choose: the source stays as it was.
        EXPECT_STREQ(source.GetDevice(), "");
        EXPECT_STREQ(source.GetConnector(), "Line");
    }
    else
    {
        CAudioCaptureDevice* device = system->GetAudioDevice(0);
        EXPECT_STREQ(source.GetDevice(), device->GetDeviceName());
        std::string connector = source.GetConnector().GetString();
        EXPECT_TRUE(connector.empty() || connector.find("ic") != std::string::npos) << connector;
    }
    // A device the system does not have changes nothing.
    source.SetConnector("Line");
    source.SetDevice("No such device");
    EXPECT_STREQ(source.GetConnector(), "Line");
}
