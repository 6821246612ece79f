// The sound recorder: a live test device recorded into a WAV file that survives the stop, its level
// picture shown while it records, its chosen input line switched on; what it refuses.

#include "EngineFixture.h"
#include "SystemTestFilters.h"

#include "graphkit/AudioOutputFilter.h"
#include "graphkit/AudioRecordingAdministrator.h"
#include "graphkit/InternalFilters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace
{
class AudioRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("FELDANA_RENDER_NOTHING", "1", 1);
        USystemTestFilters::Register();
        USystemTestFilters::AddDevice(CLSID_AudioInputDeviceCategory, "Live Input", "Live Input",
                                      CLSID_SystemTestLiveCapture);
        USystemTestFilters::MixerCalls().clear();
    }
    void TearDown() override { ::unsetenv("FELDANA_RENDER_NOTHING"); }

    CModuleHome mHome;
};

// The time of the last picture the renderer presented, in seconds; 0 before the first.
double ShownPictureTime(CAudioRecordingAdministrator& task)
{
    auto* stage = static_cast<CAudioOutputFilter*>(task.GetOutputStage());
    IBaseFilter* renderer =
        stage && stage->GetPreviewRenderer() ? stage->GetPreviewRenderer()->GetFilter() : nullptr;
    IMediaSeeking* seeking = renderer ? graphkit::QueryFor<IMediaSeeking>(renderer) : nullptr;
    LONGLONG time = 0;
    if (seeking && FAILED(seeking->GetCurrentPosition(&time)))
        time = 0;
    graphkit::SafeRelease(seeking);
    return double(time) / UNITS;
}
} // namespace

TEST_F(AudioRecordingTest, TwoSecondsFromTheDeviceIntoAWavKeptWhenStopped)
{
    const std::string output = OutputFolder(mHome) + "/new/recording.wav";
    CTaskWindow window;
    CAudioRecordingAdministrator task;
    task.SetVideoWindow(window.Window());
    task.SetAudioSource("@device:cm:{33D9A762-90C8-11D0-BD43-00A0C911CE86}\\live input");
    task.SetAudioConnector("Line-in");
    task.SetFilePath(output.c_str());
    task.SetSampleRate(22050);
    task.SetChannelCount(1);
    ASSERT_TRUE(task.Create());
    EXPECT_TRUE(USystemTestFilters::MixerCalls()["Line-in"].enabled);
    EXPECT_EQ(USystemTestFilters::MixerCalls().count("Microphone"), 0u);
    ASSERT_TRUE(task.Play());

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    double shown = 0;
    PumpUntil(
        [&]
        {
            shown = std::max(shown, ShownPictureTime(task));
            return std::chrono::steady_clock::now() >= end;
        },
        4);
    // The level pictures kept reaching the renderer while it recorded.
    EXPECT_GT(shown, 1.0);
    EXPECT_FALSE(std::filesystem::exists(output)); // written beside it until complete
    EXPECT_TRUE(task.Stop());
    EXPECT_TRUE(task.IsStopped());
    task.Release();

    ASSERT_TRUE(std::filesystem::exists(output));
    EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"), "pcm_s16le\n22050\n1");
    EXPECT_NEAR(std::atof(ProbeEntry(output, "format", "duration").c_str()), 2.0, 0.3);
    // A second stop has nothing to end.
    EXPECT_FALSE(task.Stop());
}

TEST_F(AudioRecordingTest, CreateFailsCleanly)
{
    struct SCase
    {
        const char* device;
        ESplitterType container;
    };
    const SCase cases[] = {
        {"No Such Input", SplitterTypeWav},
        {"", SplitterTypeWav},
        {"Live Input", ESplitterType(3)}, // no audio writer for that container
    };
    const std::string folder = OutputFolder(mHome);
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.device);
        CTaskWindow window;
        CAudioRecordingAdministrator task;
        task.SetVideoWindow(window.Window());
        task.SetAudioSource(row.device);
        task.SetSplitterType(row.container);
        task.SetFilePath((folder + "/refused.wav").c_str());
        EXPECT_FALSE(task.Create());
        EXPECT_EQ(task.GetGraph(), nullptr);
        EXPECT_EQ(task.GetInputStage(), nullptr);
        EXPECT_EQ(task.GetOutputStage(), nullptr);
        EXPECT_FALSE(task.Play());
        EXPECT_FALSE(task.Stop());
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}
