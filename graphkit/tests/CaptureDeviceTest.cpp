// Capture devices found by name in their category, an audio device's input lines with the chosen one
// switched on, and the questions the audio panels ask of a compressor's formats.

#include "GraphFixture.h"
#include "SystemTestFilters.h"

#include "graphkit/AudioCompressor.h"
#include "graphkit/CaptureDevice.h"
#include "graphkit/DirectShowGraph.h"

#include <gtest/gtest.h>

namespace
{

const std::string kAudioInput = "@device:cm:{33D9A762-90C8-11D0-BD43-00A0C911CE86}\\";

class CaptureDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        USystemTestFilters::Register();
        USystemTestFilters::AddDevice(CLSID_AudioInputDeviceCategory, "Test Input", "Test Input",
                                      CLSID_SystemTestCapture);
        USystemTestFilters::MixerCalls().clear();
    }

    CTemporaryHome mHome;
};

TEST(CaptureFilterNames, AreCompared)
{
    struct SCase
    {
        const char* a;
        const char* b;
        bool same;
    };
    const SCase cases[] = {
        {"@device:cm:{33D9A762-90C8-11D0-BD43-00A0C911CE86}\\Test Input", "TEST input", true},
        {"Microphone", "Micro", false},
        {"Line-in", "line-IN", true},
        {"@device:sw:{A}\\one", "@device:sw:{B}\\One", true},
        {"a\\b\\c", "b\\c", false}, // only the first backslash counts
        {"", "", true},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(CCaptureFilter::SameName(row.a, row.b), row.same) << row.a << " / " << row.b;
}

TEST_F(CaptureDeviceTest, AnAudioDeviceIsFoundByItsDisplayNameAndShowsItsInputLines)
{
    CAudioCaptureDevice device;
    device.SetDeviceName("Test Input");
    device.SetDisplayName((kAudioInput + "Test Input").c_str());
    EXPECT_EQ(device.GetAudioConnector(0), nullptr); // not selected
    EXPECT_EQ(device.GetAudioConnectorCount(), 0);

    const int made = USystemTestFilters::CapturesMade();
    device.Select();
    device.Select(); // once
    EXPECT_EQ(USystemTestFilters::CapturesMade(), made + 1);
    ASSERT_EQ(device.GetAudioConnectorCount(), 2);
    EXPECT_EQ(device.GetAudioConnector(0)->GetName(), "Microphone");
    EXPECT_EQ(device.GetAudioConnector(1)->GetName(), "Line-in");
    EXPECT_EQ(device.GetAudioConnector(2), nullptr);
    EXPECT_EQ(device.FindAudioConnector("line-in"), device.GetAudioConnector(1));
    EXPECT_EQ(device.FindAudioConnector("Micro"), nullptr);
    EXPECT_TRUE(USystemTestFilters::MixerCalls().empty()); // no line chosen, none switched
    device.Deselect();
    EXPECT_EQ(device.GetAudioConnectorCount(), 0);
    device.Deselect(); // safe
}

TEST_F(CaptureDeviceTest, TheChosenLineIsSwitchedOnAtAutomaticGain)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CAudioCapture capture(&graph, "Audio Capture");
    capture.SetDeviceName("test input");
    capture.SetAudioConnector("Line-in");
    ASSERT_TRUE(capture.Create());
    EXPECT_TRUE(InGraph(graph, "Audio Capture"));
    EXPECT_EQ(capture.GetAudioConnectorCount(), 2);
    auto& calls = USystemTestFilters::MixerCalls();
    ASSERT_EQ(calls.count("Line-in"), 1u);
    EXPECT_TRUE(calls["Line-in"].enabled);
    EXPECT_EQ(calls["Line-in"].level, AMF_AUTOMATICGAIN);
    EXPECT_EQ(calls.count("Microphone"), 0u); // left as it was
    capture.Release();
    EXPECT_EQ(capture.GetAudioConnectorCount(), 0);
    EXPECT_FALSE(InGraph(graph, "Audio Capture"));
    graph.Release();
}

TEST_F(CaptureDeviceTest, ADeviceThatIsNotThereMakesNoFilter)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CVideoCapture video(&graph, "Video Capture");
    video.SetDeviceName("No Such Camera");
    EXPECT_FALSE(video.Create());
    EXPECT_EQ(video.GetFilter(), nullptr);
    CAudioCapture noGraph(nullptr, "Audio Capture");
    noGraph.SetDeviceName("Test Input");
    EXPECT_FALSE(noGraph.Create()); // a capture filter needs a graph
    graph.Release();

    CAudioCaptureDevice device;
    device.SetDisplayName((kAudioInput + "Another Input").c_str());
    device.Select();
    EXPECT_EQ(device.GetAudioConnectorCount(), 0);
}

// A compressor with formats of (rate, channels, bits, bitrate).
struct SCompressor
{
    explicit SCompressor(std::initializer_list<std::array<ULONG, 4>> settings)
    {
        for (const auto& values : settings)
        {
            auto* setting = new CAudioCompressorSetting;
            setting->SetSampleRate(values[0]);
            setting->SetChannelCount(static_cast<unsigned short>(values[1]));
            setting->SetBitsPerSample(static_cast<unsigned short>(values[2]));
            setting->SetBitrate(values[3]);
            compressor.AddSetting(setting);
        }
    }
    CAudioCompressor compressor;
};

TEST(AudioCompressor, KeepsItsFormatsByBitrateAndFindsTheClosest)
{
    SCompressor mp3(
        {{8000, 1, 16, 64000}, {8000, 1, 16, 128000}, {8000, 1, 16, 96000}, {22050, 1, 16, 64000}});
    ASSERT_EQ(mp3.compressor.GetSettingCount(), 4);
    EXPECT_EQ(mp3.compressor.GetSetting(0)->GetBitrate(), 64000u);
    EXPECT_EQ(mp3.compressor.GetSetting(1)->GetSampleRate(), 22050u); // same bitrate, higher rate after
    EXPECT_EQ(mp3.compressor.GetSetting(2)->GetBitrate(), 96000u);
    EXPECT_EQ(mp3.compressor.GetSetting(3)->GetBitrate(), 128000u);
    EXPECT_EQ(mp3.compressor.GetClosestBirate(8000, 1, 16, 80000), 64000u);  // tie: the lower
    EXPECT_EQ(mp3.compressor.GetClosestBirate(8000, 1, 16, 112000), 96000u); // tie: the lower
    EXPECT_EQ(mp3.compressor.GetClosestBirate(8000, 1, 16, 1000000), 128000u);
    EXPECT_EQ(mp3.compressor.GetClosestBirate(8000, 2, 16, 80000), 0u);
    EXPECT_TRUE(mp3.compressor.HasSetting(8000, 1, 16, 96000));
    EXPECT_FALSE(mp3.compressor.HasSetting(8000, 1, 16, 80000));
    EXPECT_FALSE(mp3.compressor.HasSetting(8000, 2));
    CPointerList collected;
    EXPECT_TRUE(mp3.compressor.CollectSettings(8000, 1, 16, collected));
    EXPECT_EQ(collected.GetItemCount(), 3);
    EXPECT_EQ(mp3.compressor.GetHighestSampleRate(), 22050u);

    // A bitrate of 0 taken first gives way to the next.
    SCompressor pcm({{11025, 2, 16, 0}, {11025, 2, 16, 352800}});
    EXPECT_EQ(pcm.compressor.GetClosestBirate(11025, 2, 16, 0), 352800u);
    EXPECT_EQ(SCompressor({}).compressor.GetHighestSampleRate(), 0u);
}

TEST(AudioCompressor, ACompatibleRateIsAMultipleUpTo96kHz)
{
    EXPECT_TRUE(SCompressor({{88200, 2, 16, 0}}).compressor.HasCompatibleSetting(44100));
    EXPECT_FALSE(SCompressor({{132300, 2, 16, 0}}).compressor.HasCompatibleSetting(44100));
    EXPECT_TRUE(SCompressor({{44100, 2, 16, 0}}).compressor.HasCompatibleSetting(44100));
    EXPECT_FALSE(SCompressor({{22050, 2, 16, 0}}).compressor.HasCompatibleSetting(44100));
}

} // namespace
