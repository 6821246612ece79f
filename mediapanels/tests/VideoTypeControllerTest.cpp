// The container controller over the real codec panels, beyond what the output panels' tests drive: the
// containers that have no entry, a choice of no entry, reloading, and the summaries of both modes.

#include "PanelTest.h"

#include "mediapanels/AudioCodecPanel.h"
#include "mediapanels/Resource.h"
#include "mediapanels/VideoCodecPanel.h"
#include "mediapanels/VideoTypeController.h"
#include "mediapanels/WindowsMediaPanel.h"

#include "corekit/PersistStorage.h"
#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"
#include "mediamodel/MediaTypes.h"
#include "mediamodel/VideoType.h"
#include "uikit/ExpandPanel.h"

#include <memory>

using namespace paneltest;

namespace
{
class VideoTypeControllerTest : public testing::Test
{
protected:
    explicit VideoTypeControllerTest(bool audioMode) : audioMode(audioMode), controller(audioMode) {}
    void SetUp() override
    {
        system = std::make_unique<CWindowsMediaSystem>();
        host = MakeHost(700, 600);
        ASSERT_NE(host, nullptr);
        // The output panel's video list is sorted, which keeps the order of its entries.
        const DWORD sorted = audioMode ? 0 : CBS_SORT;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | sorted,
                                 CRect(5, 5, 250, 200), host, 1));
        for (CPanel* panel : std::initializer_list<CPanel*>{&videoExpand, &videoPanel, &audioExpand,
                                                            &audioPanel, &windowsMediaPanel})
        {
            ASSERT_TRUE(panel->CreateInWindow(host));
            panel->ShowWindow(SW_SHOW);
        }
        audioPanel.SetAudioCodec(&type.GetAudioCodec());
        videoPanel.SetVideoCodec(&type.GetVideoCodec());
        videoPanel.SetVideoOutput(&type.GetVideoOutput());
        windowsMediaPanel.SetWmCodec(&type.GetWmCodec());
    }
    void TearDown() override
    {
        controller.SetVideoType(nullptr);
        if (host)
            host->DestroyWindow();
        system.reset();
    }

    // The panel's "Compressor" choice is shown.
    bool ChoosesCompressor() { return IsShown(*audioPanel.GetDlgItem(IDC_AUDIO_CODEC_COMBO)); }

    void Choose(int index)
    {
        combo.SetCurSel(index);
        controller.EnterSplitterType();
    }

    bool audioMode;
    CTemporaryHome home;
    std::unique_ptr<CWindowsMediaSystem> system;
    CFrameWnd* host = nullptr;
    CComboBox combo;
    CExpandPanel videoExpand;
    CVideoCodecPanel videoPanel;
    CExpandPanel audioExpand;
    CAudioCodecPanel audioPanel;
    CWindowsMediaPanel windowsMediaPanel;
    CVideoType type;
    CVideoTypeController controller;
};

class VideoModeTest : public VideoTypeControllerTest
{
protected:
    VideoModeTest() : VideoTypeControllerTest(false) {}
    void SetUp() override
    {
        VideoTypeControllerTest::SetUp();
        controller.SetControls(&combo);
        controller.SetExpandPanels(&videoExpand, &videoPanel, &audioExpand, &audioPanel, &windowsMediaPanel);
        controller.SetVideoType(&type);
    }
};

class AudioModeTest : public VideoTypeControllerTest
{
protected:
    AudioModeTest() : VideoTypeControllerTest(true) {}
    void SetUp() override
    {
        VideoTypeControllerTest::SetUp();
        controller.SetControls(&combo);
        controller.SetWindows(&audioPanel, &windowsMediaPanel);
        controller.SetVideoType(&type);
    }
};
} // namespace

TEST_F(VideoModeTest, AContainerWithoutAnEntryKeepsTheSelectionAndShowsNoCodecPanel)
{
    // The sorted list has the order of the entries.
    EXPECT_EQ(EntriesOf(combo), (std::vector<std::string>{"AVI", "WMV"}));
    type.SetSplitterType(SplitterTypeQuickTime);
    EXPECT_EQ(SelectedOf(combo), "AVI");
    EXPECT_FALSE(IsShown(videoExpand));
    EXPECT_FALSE(IsShown(audioExpand));
    EXPECT_FALSE(IsShown(windowsMediaPanel));
    EXPECT_FALSE(ChoosesCompressor());

    // No entry chosen: the container stays and the combo shows it again.
    type.SetSplitterType(SplitterTypeWindowsMedia);
    Choose(-1);
    EXPECT_EQ(type.GetSplitterType(), SplitterTypeWindowsMedia);
    EXPECT_EQ(SelectedOf(combo), "WMV");
    EXPECT_TRUE(IsShown(windowsMediaPanel));

    // Reloading the type leaves the list as it was.
    CPersistStorage storage;
    type.Save(storage);
    storage.ResetLoad(true);
    type.Load(storage);
    EXPECT_EQ(EntriesOf(combo), (std::vector<std::string>{"AVI", "WMV"}));
    EXPECT_EQ(SelectedOf(combo), "WMV");
}

TEST_F(VideoModeTest, TheSummaryIsTheContainerAndItsCodecPanel)
{
    bool ok = true;
    bool panelOk = true;
    EXPECT_EQ(std::string(controller.GetText(ok)), "AVI " + std::string(videoPanel.GetDetailedText(panelOk)));
    EXPECT_EQ(ok, panelOk);

    Choose(1);
    ASSERT_GT(system->GetProfileCount(), 0);
    const std::string profile = static_cast<const char*>(system->GetProfile(0)->GetName());
    type.GetWmCodec().SetProfile(profile.c_str());
    EXPECT_EQ(std::string(controller.GetText(ok)), "WMV " + profile);

    type.SetSplitterType(SplitterTypeWav);
    EXPECT_STREQ(controller.GetText(ok), "");

    // Without a panel its part is left out with its blank; without a type there is nothing to sum up.
    CVideoTypeController bare;
    bare.SetVideoType(&type);
    type.SetSplitterType(SplitterTypeAvi);
    EXPECT_STREQ(bare.GetText(ok), "AVI");
    bare.SetVideoType(nullptr);
    EXPECT_STREQ(bare.GetText(ok), "");
}

TEST_F(AudioModeTest, OggHasNoEntryAndEachSummaryNamesItsContainer)
{
    struct SCase
    {
        LONG splitterType;
        const char* name;
        bool audioPanel; // else the Windows Media panel sums up the codec
    } cases[] = {
        {SplitterTypeWav, "WAV", true},           {SplitterTypeMpeg1, "MP3", true},
        {SplitterTypeWindowsMedia, "WMA", false}, {SplitterTypeAvi, "AVI", true},
        {SplitterTypeOgg, "OGG", false},
    };
    type.GetWmCodec().SetProfile("Voice");
    for (const SCase& c : cases)
    {
        type.SetSplitterType(c.splitterType);
        CPanel& codecPanel = c.audioPanel ? static_cast<CPanel&>(audioPanel) : windowsMediaPanel;
        bool ok = true;
        const std::string expected = std::string(c.name) + " " + std::string(codecPanel.GetDetailedText(ok));
        EXPECT_EQ(std::string(controller.GetText(ok)), expected);
    }

    // The list has no OGG entry: nothing stays selected, and the codec panel stays as the Windows Media
    // panel goes.
    EXPECT_EQ(type.GetSplitterType(), SplitterTypeOgg);
    EXPECT_EQ(EntriesOf(combo).size(), 4u);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_TRUE(IsShown(audioPanel));
    EXPECT_FALSE(ChoosesCompressor());
    EXPECT_FALSE(IsShown(windowsMediaPanel));
    bool ok = true;
    EXPECT_EQ(std::string(controller.GetText(ok)), "OGG Voice");
}
