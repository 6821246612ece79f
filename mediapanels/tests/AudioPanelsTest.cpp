// The audio panels driven through their real controls on the real media system registry: the codec panel
// offering only what the chosen compressor makes (with the codec monitor keeping the codec valid), the
// input facts shown read-only, the capture device and its input lines.

#include "SystemPanelFixture.h"

#include "mediapanels/AudioInputPanel.h"
#include "mediapanels/AudioSourcePanel.h"
#include "mediapanels/Resource.h"

#include "../../graphkit/tests/SystemTestFilters.h"

#include "mediamodel/AudioCodec.h"
#include "mediamodel/AudioSource.h"

#include <gtest/gtest.h>

using namespace paneltest;

namespace
{
using Texts = std::vector<std::string>;

class AudioPanelsTest : public SystemPanelTest
{
protected:
    void SetUp() override
    {
        SystemPanelTest::SetUp();
        USystemTestFilters::Register();
    }

    // A compressor for TrueSpeech (which the machine has none of) that lists these formats.
    static void AddTrueSpeechCodec()
    {
        USystemTestFilters::SetFormats(CLSID_SystemTestCodecA, {
                                                                   {22050, 2, 16, 64000},
                                                                   {22050, 2, 16, 96000},
                                                                   {22050, 2, 16, 128000},
                                                                   {22050, 1, 16, 32000},
                                                                   {44100, 2, 16, 192000},
                                                                   {8000, 1, 0, 8000},
                                                               });
        USystemTestFilters::AddDevice(CLSID_AudioCompressorCategory, "zzTrueSpeech",
                                      "DSP Group TrueSpeech(TM)", CLSID_SystemTestCodecA);
    }

    template <typename T>
    T& Make(T& panel)
    {
        return MakeIn(mHost, panel);
    }
};

TEST_F(AudioPanelsTest, TheInputFactsAreShownReadOnly)
{
    struct SCase
    {
        ULONG rate;
        USHORT channels;
        USHORT bits;
        const char* rateText;
        bool stereo;
        const char* bitsText;
    };
    const SCase cases[] = {
        {8000, 1, 8, "8 khz - Poor", false, "8"},
        {11025, 2, 16, "11.025 khz - Low", true, "16"},
        {48000, 2, 24, "48 khz - DVD Quality", true, "16"}, // anything but 8 bits reads 16
        {96000, 6, 16, "", false, "16"},
    };
    CAudioInfo info;
    CAudioInputPanel panel;
    Make(panel).SetAudioInfo(&info);
    HWND stereo = Item(panel, IDC_AUDIO_STEREO), mono = Item(panel, IDC_AUDIO_MONO);
    for (const SCase& c : cases)
    {
        // Each change reaches the panel by itself.
        info.SetSampleRate(c.rate);
        info.SetChannelCount(c.channels);
        info.SetBitsPerSample(c.bits);
        EXPECT_EQ(TextOfItem(Item(panel, IDC_AUDIO_RATE_TEXT)), c.rateText) << c.rate;
        EXPECT_EQ(Checked(stereo), c.stereo) << c.rate;
        EXPECT_EQ(Enabled(stereo), c.stereo) << c.rate;
        EXPECT_EQ(Checked(mono), !c.stereo) << c.rate;
        EXPECT_EQ(Enabled(mono), !c.stereo) << c.rate;
        EXPECT_EQ(TextOfItem(Item(panel, IDC_AUDIO_BITS_TEXT)), c.bitsText) << c.rate;
    }
}

TEST_F(AudioPanelsTest, TheCaptureDeviceAndItsInputLineAreChosen)
{
    USystemTestFilters::AddDevice(CLSID_AudioInputDeviceCategory, "Test Input", "Test Input",
                                  CLSID_SystemTestCapture);
    USystemTestFilters::AddDevice(CLSID_AudioInputDeviceCategory, "Another Input", "Another Input",
                                  CLSID_SystemTestCapture);
    MakeSystem();
    CAudioSource source;
    source.SetDevice("Test Input");
    source.SetConnector("Microphone");
    CAudioSourcePanel panel;
    Make(panel).SetAudioSource(&source);

    HWND devices = Item(panel, IDC_AUDIO_DEVICE_COMBO), lines = Item(panel, IDC_AUDIO_CONNECTOR_COMBO);
    EXPECT_EQ(Entries(devices), (Texts{"Another Input", "Test Input"})); // sorted
    EXPECT_EQ(Selected(devices), "Test Input");
    EXPECT_EQ(Entries(lines), (Texts{"Line-in", "Microphone"}));
    EXPECT_EQ(Selected(lines), "Microphone");

    ASSERT_TRUE(TestSelectItem(lines, 0));
    EXPECT_EQ(source.GetConnector(), "Line-in");
    bool complete = true;
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), "Test Input-Line-in");

    ASSERT_TRUE(TestSelectItem(devices, 0));
    EXPECT_EQ(source.GetDevice(), "Another Input");
    EXPECT_EQ(Entries(lines), (Texts{"Line-in", "Microphone"}));
    EXPECT_EQ(Selected(lines), "Line-in");

    // A device the machine does not have lists no lines.
    source.SetDevice("Gone");
    EXPECT_EQ(Selected(devices), "");
    EXPECT_TRUE(Entries(lines).empty());

    panel.SetAudioSource(nullptr);
    EXPECT_FALSE(Enabled(devices));
    EXPECT_FALSE(Enabled(lines));
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), "");
}
} // namespace
