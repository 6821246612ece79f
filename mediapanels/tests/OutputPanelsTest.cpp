// The composite output panels driven through their real controls: the container choice shows the codec
// panels of AVI or the Windows Media panel of WMV (or, for sound, the audio codec panel with or without
// its compressor choice), the input and output tabs of a conversion, sub-panels following their panel's size.

#include "SystemPanelFixture.h"

#include "mediapanels/AudioOutputPanel.h"
#include "mediapanels/OutputPanel.h"
#include "mediapanels/Resource.h"
#include "mediapanels/VideoConvertPanel.h"
#include "mediapanels/VideoOutputPanel.h"

#include "mediamodel/VideoInput.h"
#include "mediamodel/VideoType.h"

#include <gtest/gtest.h>

using namespace paneltest;

namespace
{
using Texts = std::vector<std::string>;

// The type is a fixture member and the panels are locals of the tests, so a panel goes away before
// the type it is bound to.
class OutputPanelsTest : public SystemPanelTest
{
protected:
    void SetUp() override
    {
        SystemPanelTest::SetUp();
        // The media system has to exist before a panel is made, because the panels fill their
        // lists from it.
        MakeSystem(true);
    }
    // Creates the panel and gives it a known size, the starting point for the later checks of
    // resizing. Events are processed so that the layout is settled before anything is measured.
    template <typename T>
    T& Make(T& panel)
    {
        MakeIn(mHost, panel);
        panel.MoveWindow(0, 0, 420, 460);
        TestProcessEvents();
        return panel;
    }
    CVideoType mType; // AVI
};

TEST_F(OutputPanelsTest, TheOutputPanelShowsTheCodecTabsForAviAndTheWindowsMediaPanelForWmv)
{
    COutputPanel panel;
    Make(panel).SetVideoType(&mType);
    HWND types = Item(panel, IDC_FILE_TYPE_COMBO), tabs = Item(panel, IDC_OUTPUT_TABS);
    // Sub-panels are found by a control they contain. The codec panels sit inside the tab control,
    // the Windows Media panel directly in the output panel. They are shown and hidden, not made
    // anew, so the handles stay good for the whole test.
    HWND video = PanelWith(tabs, IDC_QUALITY_SLIDER), audio = PanelWith(tabs, IDC_AUDIO_RATE_COMBO);
    HWND windowsMedia = PanelWith(panel.m_hWnd, IDC_WM_VERSION_COMBO);
    ASSERT_TRUE(video && audio && windowsMedia);
    EXPECT_EQ(Entries(types), (Texts{"AVI", "WMV"}));
    EXPECT_EQ(Selected(types), "AVI");
    EXPECT_TRUE(Shown(tabs));
    EXPECT_TRUE(Shown(video));
    EXPECT_FALSE(Shown(audio));
    EXPECT_FALSE(Shown(windowsMedia));
    // The codec panels are the type's.
    EXPECT_EQ(Selected(::GetDlgItem(video, IDC_CODEC_COMBO)), "Motion JPEG");
    EXPECT_EQ(Selected(::GetDlgItem(audio, IDC_AUDIO_CODEC_COMBO)), "Uncompressed");

    ASSERT_TRUE(ClickTab(tabs, 1));
    EXPECT_FALSE(Shown(video));
    EXPECT_TRUE(Shown(audio));

    // Chosen through the combo, as a user would; the way back to AVI further down is set on the
    // type instead, so both directions are covered.
    ASSERT_TRUE(TestSelectItem(types, 1));
    EXPECT_EQ(mType.GetSplitterType(), SplitterTypeWindowsMedia);
    EXPECT_FALSE(Shown(tabs));
    EXPECT_TRUE(Shown(windowsMedia));
    // It takes the tab control's place, stretched with the panel.
    RECT tabsPlace = {}, wmPlace = {};
    ::GetWindowRect(tabs, &tabsPlace);
    ::GetWindowRect(windowsMedia, &wmPlace);
    EXPECT_EQ(wmPlace.top, tabsPlace.top);
    EXPECT_EQ(wmPlace.right, tabsPlace.right);

    // Back to AVI: the tab that was chosen.
    mType.SetSplitterType(SplitterTypeAvi);
    EXPECT_EQ(Selected(types), "AVI");
    EXPECT_TRUE(Shown(tabs));
    // The audio tab was chosen before the change to WMV, and the panel returns to it rather than
    // to the first tab.
    EXPECT_TRUE(Shown(audio));
    EXPECT_FALSE(Shown(video));
    EXPECT_FALSE(Shown(windowsMedia));

    panel.SetVideoType(nullptr);
    // The type now says Windows Media, yet the panel keeps its AVI state because it was unbound
    // just before.
    mType.SetSplitterType(SplitterTypeWindowsMedia);
    EXPECT_TRUE(Shown(tabs)); // unbound: nothing follows
}

TEST_F(OutputPanelsTest, TheVideoOutputPanelFoldsTheCodecSectionsAwayForWmv)
{
    CVideoOutputPanel panel;
    Make(panel).SetVideoType(&mType);
    HWND types = Item(panel, IDC_FILE_TYPE_COMBO);
    HWND windowsMedia = PanelWith(panel.m_hWnd, IDC_WM_VERSION_COMBO);
    // The codec panel's parent is taken, since folding away hides the section around it, not just
    // the panel.
    HWND videoSection = ::GetParent(PanelWith(panel.m_hWnd, IDC_QUALITY_SLIDER));
    HWND audioSection = ::GetParent(PanelWith(panel.m_hWnd, IDC_AUDIO_RATE_COMBO));
    ASSERT_TRUE(windowsMedia && videoSection && audioSection);
    EXPECT_NE(videoSection, panel.m_hWnd); // each codec panel sits in its expand panel
    EXPECT_FALSE(Shown(Item(panel, IDC_CODEC_AREA)));
    EXPECT_TRUE(Shown(videoSection));
    EXPECT_TRUE(Shown(audioSection));
    EXPECT_FALSE(Shown(windowsMedia));
    // The sections start where the Windows Media panel does.
    RECT section = {}, wm = {};
    ::GetWindowRect(videoSection, &section);
    ::GetWindowRect(windowsMedia, &wm);
    // Only a lower bound is checked: the section may start at the Windows Media panel's top or
    // below it.
    EXPECT_GE(section.top, wm.top);

    ASSERT_TRUE(TestSelectItem(types, 1));
    EXPECT_EQ(mType.GetSplitterType(), SplitterTypeWindowsMedia);
    EXPECT_FALSE(Shown(videoSection));
    EXPECT_FALSE(Shown(audioSection));
    EXPECT_TRUE(Shown(windowsMedia));
    // Coming back to AVI must unfold the section again, not merely hide the Windows Media panel.
    ASSERT_TRUE(TestSelectItem(types, 0));
    EXPECT_TRUE(Shown(videoSection));
    EXPECT_FALSE(Shown(windowsMedia));
}

TEST_F(OutputPanelsTest, TheAudioOutputPanelShowsTheCodecPanelOrTheWindowsMediaPanel)
{
    CAudioOutputPanel panel;
    Make(panel).SetVideoType(&mType);
    HWND types = Item(panel, IDC_FILE_TYPE_COMBO);
    HWND codec = PanelWith(panel.m_hWnd, IDC_AUDIO_RATE_COMBO);
    HWND windowsMedia = PanelWith(panel.m_hWnd, IDC_WM_VERSION_COMBO);
    ASSERT_TRUE(codec && windowsMedia);
    EXPECT_EQ(Entries(types), (Texts{"WAV - Uncompressed", "MP3 - MPEG Layer3", "WMA - Windows Media Audio",
                                     "AVI (Audio Only)"}));
    // The same AVI container that the video panels call "AVI" is listed here under its own name
    // for sound.
    EXPECT_EQ(Selected(types), "AVI (Audio Only)");
    EXPECT_TRUE(Shown(codec));
    EXPECT_TRUE(Shown(::GetDlgItem(codec, IDC_AUDIO_CODEC_COMBO)));
    EXPECT_FALSE(Shown(windowsMedia));

    struct SCase
    {
        int entry;
        LONG container;
        bool codecShown;
        bool compressorChoice;
        bool windowsMediaShown;
    };
    // The order matters: the panel starts on AVI, so each step is a real change. WAV after WMA
    // must bring the codec panel back, AVI after MP3 the compressor choice, and the last step
    // leaves AVI for the summary below.
    const SCase cases[] = {
        {2, 4, false, false, true}, // WMA
        {0, 5, true, false, false}, // WAV: no compressor to choose
        {1, 2, true, false, false}, // MP3
        {3, 1, true, true, false},  // AVI
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(TestSelectItem(types, c.entry));
        EXPECT_EQ(mType.GetSplitterType(), c.container);
        EXPECT_EQ(Shown(codec), c.codecShown) << c.container;
        // The compressor combo lies inside the codec panel, so its own state counts only while
        // that panel is shown.
        if (c.codecShown)
        {
            EXPECT_EQ(Shown(::GetDlgItem(codec, IDC_AUDIO_CODEC_COMBO)), c.compressorChoice) << c.container;
        }
        EXPECT_EQ(Shown(windowsMedia), c.windowsMediaShown) << c.container;
    }

    // The summary names the container and what the panel showing its codec sums up.
    bool complete = true;
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), "AVI 44.1 khz - CD Quality Mono");
    // Set while AVI is chosen; the profile enters the summary once WMA is selected.
    mType.GetWmCodec().SetProfile("Voice");
    ASSERT_TRUE(TestSelectItem(types, 2));
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), "WMA Voice");
    // Back to AVI, so that the codec panel measured next is the one being shown.
    ASSERT_TRUE(TestSelectItem(types, 3));

    // The sub-panels keep their corner and follow the panel's size.
    RECT before = {}, after = {};
    ::GetWindowRect(codec, &before);
    // From 420 by 460 to 520 by 560, so the codec panel's right and bottom edges must each move by
    // 100 while its top left corner stays.
    panel.MoveWindow(0, 0, 520, 560);
    TestProcessEvents();
    ::GetWindowRect(codec, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - before.right, 100);
    EXPECT_EQ(after.bottom - before.bottom, 100);
}

// Input and output are bound separately, and each must arrive in the sub-panel on its own tab.
TEST_F(OutputPanelsTest, TheConvertPanelHasTheInputAndOutputOnTwoTabs)
{
    CVideoInput input;
    input.GetVideoInfo().SetWidth(352);
    CVideoConvertPanel panel;
    Make(panel);
    panel.SetVideoInput(&input);
    panel.SetVideoType(&mType);
    HWND tabs = Item(panel, IDC_VIDEO_CONVERT_TABS);
    // Each tab page is itself a panel with tabs, so it is recognised by the tab control it
    // contains.
    HWND inputPanel = PanelWith(tabs, IDC_INPUT_TABS), outputPanel = PanelWith(tabs, IDC_OUTPUT_TABS);
    ASSERT_TRUE(inputPanel && outputPanel);
    EXPECT_TRUE(Shown(inputPanel));
    EXPECT_FALSE(Shown(outputPanel));
    // The width field lies one level deeper, in a panel inside the input panel, so the 352 has
    // passed through both on its way down.
    EXPECT_EQ(TextOfItem(::GetDlgItem(PanelWith(inputPanel, IDC_INPUT_WIDTH), IDC_INPUT_WIDTH)), "352");
    ASSERT_TRUE(ClickTab(tabs, 1));
    EXPECT_FALSE(Shown(inputPanel));
    EXPECT_TRUE(Shown(outputPanel));
    EXPECT_EQ(Selected(::GetDlgItem(outputPanel, IDC_FILE_TYPE_COMBO)), "AVI");
    bool complete = true;
    // This panel gives no summary of its own, even with an input and a type bound.
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), "");
}
} // namespace
