// The audio panels driven through their real controls on the real media system registry: the codec panel
// offering only what the chosen compressor makes (with the codec monitor keeping the codec valid), the
// input facts shown read-only, the capture device and its input lines.

#include "SystemPanelFixture.h"

#include "mediapanels/AudioCodecPanel.h"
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

TEST_F(AudioPanelsTest, ACompressorOffersOnlyItsFormatsAndTheChosenOnesAreStored)
{
    AddTrueSpeechCodec();
    MakeSystem();
    CAudioCodec codec; // PCM, 44100 Hz, mono, 16 bits
    CAudioCodecPanel panel;
    Make(panel).SetAudioCodec(&codec);

    HWND codecs = Item(panel, IDC_AUDIO_CODEC_COMBO), rates = Item(panel, IDC_AUDIO_RATE_COMBO);
    HWND bits = Item(panel, IDC_AUDIO_BITS_COMBO), bitrates = Item(panel, IDC_AUDIO_BITRATE_COMBO);
    HWND stereo = Item(panel, IDC_AUDIO_STEREO), mono = Item(panel, IDC_AUDIO_MONO);
    EXPECT_EQ(Entries(codecs), (Texts{"Uncompressed", "DSP Group TrueSpeech", "Microsoft ADPCM", "MP3",
                                      "Windows Media Audio V2"}));
    EXPECT_EQ(Selected(codecs), "Uncompressed");
    EXPECT_EQ(Selected(rates), "44.1 khz - CD Quality");
    EXPECT_TRUE(Checked(mono));

    // TrueSpeech makes 44.1 kHz in stereo only: the monitor moves the codec there, the controls follow.
    ASSERT_TRUE(TestSelectItem(codecs, 1));
    EXPECT_EQ(codec.GetAudioType(), 11);
    EXPECT_EQ(Entries(rates), (Texts{"8 khz - Poor", "22.05 khz - Medium", "44.1 khz - CD Quality"}));
    EXPECT_EQ(codec.GetChannelCount(), 2);
    EXPECT_TRUE(Checked(stereo));
    EXPECT_FALSE(Checked(mono));
    EXPECT_FALSE(Enabled(mono)); // no mono at this rate: it cannot be chosen
    EXPECT_EQ(Entries(bits), (Texts{"16 bits - Normal"}));
    EXPECT_EQ(Entries(bitrates), (Texts{"192.0 kb/sec"}));
    EXPECT_EQ(codec.GetBitrate(), 192000u);

    // Three bit rates at 22.05 kHz; the one chosen is stored as its number.
    ASSERT_TRUE(TestSelectItem(rates, 1));
    EXPECT_EQ(codec.GetSampleRate(), 22050u);
    EXPECT_TRUE(Enabled(mono));
    EXPECT_EQ(Entries(bitrates), (Texts{"64.0 kb/sec", "96.0 kb/sec", "128.0 kb/sec"}));
    EXPECT_EQ(Selected(bitrates), "128.0 kb/sec"); // the nearest to 192 kb/sec
    ASSERT_TRUE(TestSelectItem(bitrates, 0));
    EXPECT_EQ(codec.GetBitrate(), 64000u);
    EXPECT_EQ(Selected(bitrates), "64.0 kb/sec");

    ASSERT_TRUE(TestClick(mono));
    EXPECT_EQ(codec.GetChannelCount(), 1);
    EXPECT_TRUE(Checked(mono));
    EXPECT_FALSE(Checked(stereo));
    EXPECT_EQ(Entries(bitrates), (Texts{"32.0 kb/sec"}));
    EXPECT_EQ(codec.GetBitrate(), 32000u);

    // At 8 kHz it offers no 8- or 16-bit format: the resolution disappears.
    ASSERT_TRUE(TestSelectItem(rates, 0));
    EXPECT_EQ(codec.GetSampleRate(), 8000u);
    EXPECT_EQ(codec.GetBitsPerSample(), 0);
    EXPECT_TRUE(Entries(bits).empty());
    EXPECT_FALSE(Shown(bits));
    EXPECT_FALSE(Shown(Item(panel, IDC_AUDIO_BITS_LABEL)));
    EXPECT_TRUE(Shown(bitrates));
    bool complete = true;
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), "8 khz - Poor Mono");
    EXPECT_TRUE(complete);

    // A change made elsewhere reaches the controls.
    codec.SetSampleRate(22050);
    EXPECT_EQ(Selected(rates), "22.05 khz - Medium");
    EXPECT_TRUE(Shown(bits));
}

TEST_F(AudioPanelsTest, ACodecWithoutACompressorGetsTheReferenceRatesAndNoBitsOrBitrates)
{
    MakeSystem();
    // Windows Media speech: not in the machine's tables, so no compressor and nothing for the monitor to do.
    CAudioCodec codec;
    codec.SetAudioType(7);
    codec.SetSampleRate(12000);
    codec.SetChannelCount(2);
    CAudioCodecPanel panel;
    Make(panel).SetAudioCodec(&codec);

    HWND rates = Item(panel, IDC_AUDIO_RATE_COMBO);
    EXPECT_EQ(Selected(Item(panel, IDC_AUDIO_CODEC_COMBO)), "");
    // The reference's rates, without 12 kHz, which is never offered: nothing is selected.
    const Texts offered = Entries(rates);
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "12 khz"), 0);
    EXPECT_EQ(Selected(rates), "");
    EXPECT_EQ(codec.GetSampleRate(), 12000u);
    EXPECT_TRUE(Enabled(Item(panel, IDC_AUDIO_STEREO)));
    EXPECT_TRUE(Enabled(Item(panel, IDC_AUDIO_MONO)));
    for (int id :
         {IDC_AUDIO_BITS_COMBO, IDC_AUDIO_BITS_LABEL, IDC_AUDIO_BITRATE_COMBO, IDC_AUDIO_BITRATE_LABEL})
        EXPECT_FALSE(Shown(Item(panel, id))) << id;
    bool complete = true;
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), " Stereo"); // 12 kHz has no summary text

    // The input facts of the same sound name it.
    CAudioInputPanel input;
    Make(input).SetAudioInfo(&codec);
    EXPECT_EQ(TextOfItem(Item(input, IDC_AUDIO_RATE_TEXT)), "12 khz");

    panel.ShowCompressorChoice(false);
    EXPECT_FALSE(Shown(Item(panel, IDC_AUDIO_CODEC_COMBO)));
    EXPECT_FALSE(Shown(Item(panel, IDC_AUDIO_CODEC_LABEL)));
    panel.ShowCompressorChoice(true);
    EXPECT_TRUE(Shown(Item(panel, IDC_AUDIO_CODEC_COMBO)));
}

TEST_F(AudioPanelsTest, WithoutARegistryOrACodecTheListsStayEmpty)
{
    CAudioCodecPanel panel;
    Make(panel);
    const int controls[] = {IDC_AUDIO_CODEC_COMBO, IDC_AUDIO_RATE_COMBO, IDC_AUDIO_BITS_COMBO,
                            IDC_AUDIO_STEREO,      IDC_AUDIO_MONO,       IDC_AUDIO_BITRATE_COMBO};
    for (int id : controls)
        EXPECT_FALSE(Enabled(Item(panel, id))) << id;
    bool complete = true;
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), "");

    ASSERT_EQ(CDirectShowSystem::sSystem, nullptr);
    CAudioCodec codec;
    panel.SetAudioCodec(&codec);
    for (int id :
         {IDC_AUDIO_CODEC_COMBO, IDC_AUDIO_RATE_COMBO, IDC_AUDIO_BITS_COMBO, IDC_AUDIO_BITRATE_COMBO})
        EXPECT_TRUE(Entries(Item(panel, id)).empty()) << id;
    // Choosing is harmless without a registry.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AUDIO_CODEC_COMBO, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(Item(panel, IDC_AUDIO_CODEC_COMBO)));
    EXPECT_EQ(codec.GetAudioType(), 2);
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), "44.1 khz - CD Quality Mono");
}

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
