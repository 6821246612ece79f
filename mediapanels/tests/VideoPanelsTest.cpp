// The video, input and Windows Media panels driven through their real controls, bound to real model
// objects, the encoders and Windows Media profiles from the real media system registry.

#include "SystemPanelFixture.h"

#include "mediapanels/InputPanel.h"
#include "mediapanels/Resource.h"
#include "mediapanels/VideoCodecPanel.h"
#include "mediapanels/VideoInputPanel.h"
#include "mediapanels/WindowsMediaPanel.h"

#include "graphkit/WmProfile.h"
#include "mediamodel/VideoCodec.h"
#include "mediamodel/VideoInput.h"
#include "mediamodel/VideoOutput.h"
#include "mediamodel/WmCodec.h"
#include "uikit/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace paneltest;

namespace
{
using Texts = std::vector<std::string>;

class VideoPanelsTest : public SystemPanelTest
{
protected:
    template <typename T>
    T& Make(T& panel)
    {
        return MakeIn(mHost, panel);
    }

    // The names of the system's profiles of that version with sound and, or without, pictures.
    Texts ProfilesOf(unsigned short version, bool video)
    {
        Texts names;
        for (int i = 0; i < mSystem->GetProfileCount(); ++i)
        {
            CWmProfile* profile = mSystem->GetProfile(i);
            if (profile->GetVersion() == version && profile->HasAudio() && profile->HasVideo() == video)
                names.emplace_back(profile->GetName());
        }
        return names;
    }
};

TEST_F(VideoPanelsTest, TheVideoCodecPanelWritesEveryControlIntoTheModel)
{
    MakeSystem();
    CVideoCodec codec;   // Motion JPEG at 75
    CVideoOutput output; // 320 x 240, 4/3, 29.97, letter box
    CVideoCodecPanel panel;
    Make(panel);
    panel.SetVideoCodec(&codec);
    panel.SetVideoOutput(&output);

    HWND codecs = Item(panel, IDC_CODEC_COMBO);
    const Texts encoders = Entries(codecs);
    ASSERT_GE(encoders.size(), 2u);
    EXPECT_EQ(Selected(codecs), "Motion JPEG");
    const int other = encoders[0] == "Motion JPEG" ? 1 : 0;
    ASSERT_TRUE(TestSelectItem(codecs, other));
    EXPECT_EQ(codec.GetVideoType(), mSystem->GetVideoType(encoders[other].c_str()));

    // The quality is taken when the mouse lets the slider go.
    HWND quality = Item(panel, IDC_QUALITY_SLIDER);
    EXPECT_EQ(::SendMessage(quality, TBM_GETPOS, 0, 0), 75);
    ASSERT_TRUE(ClickSlider(quality, 0.1));
    TestProcessEvents();
    const int position = static_cast<int>(::SendMessage(quality, TBM_GETPOS, 0, 0));
    EXPECT_LT(position, 75);
    EXPECT_EQ(static_cast<int>(codec.GetQuality()), position);

    bool complete = true;
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), encoders[other] + " 320 x 240");
    TypeAndEnter(Item(panel, IDC_WIDTH_FIELD), "100");
    EXPECT_EQ(output.GetWidth(), 100);
    TypeAndEnter(Item(panel, IDC_HEIGHT_FIELD), "12");
    EXPECT_EQ(output.GetHeight(), 32); // the model's smallest, shown at once
    EXPECT_EQ(TextOfItem(Item(panel, IDC_HEIGHT_FIELD)), "32");

    // Keeping the input's size hides the size, and the summary ends with the blank.
    ASSERT_TRUE(TestClick(Item(panel, IDC_KEEP_SIZE)));
    EXPECT_TRUE(output.GetKeepSize());
    for (int id : {IDC_WIDTH_FIELD, IDC_HEIGHT_FIELD, IDC_WIDTH_LABEL, IDC_HEIGHT_LABEL})
        EXPECT_FALSE(Shown(Item(panel, id))) << id;
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), encoders[other] + " ");
    EXPECT_TRUE(complete);

    HWND rates = Item(panel, IDC_FRAME_RATE_COMBO);
    const Texts rateTexts = Entries(rates);
    const auto pal = std::find(rateTexts.begin(), rateTexts.end(), "25 fps - PAL");
    ASSERT_NE(pal, rateTexts.end());
    ASSERT_TRUE(TestSelectItem(rates, static_cast<int>(pal - rateTexts.begin())));
    EXPECT_EQ(output.GetFrameRate(), 25.0);
    ASSERT_TRUE(TestClick(Item(panel, IDC_KEEP_FRAME_RATE)));
    EXPECT_TRUE(output.GetKeepFrameRate());
    EXPECT_FALSE(Shown(rates));

    ASSERT_TRUE(TestSelectItem(Item(panel, IDC_ASPECT_RATIO_COMBO), 1));
    EXPECT_EQ(output.GetAspectRatio(), 16.0 / 9.0);
    HWND scaling = Item(panel, IDC_SCALING_COMBO);
    EXPECT_EQ(Selected(scaling), "Letter Box");
    ASSERT_TRUE(TestSelectItem(scaling, 2)); // "Pan and Scan"
    EXPECT_EQ(output.GetScaling(), 1);
    // Timecode regulation is not offered here.
    EXPECT_FALSE(Shown(Item(panel, IDC_REGULATE_TIMECODE)));
}

TEST_F(VideoPanelsTest, TheExportPageOfWindowsMediaShowsOnlyTheVersionAndProfileLists)
{
    MakeSystem(true);
    CWmCodec codec; // version 8
    CVideoOutput output;
    CWindowsMediaPanel panel;
    panel.SetId(IDD_WINDOWS_MEDIA_PAGE);
    Make(panel);
    panel.SetWmCodec(&codec);
    panel.SetVideoOutput(&output);

    HWND versions = Item(panel, IDC_WM_VERSION_COMBO), profiles = Item(panel, IDC_WM_PROFILE_COMBO);
    EXPECT_EQ(Entries(versions), (Texts{"4", "7", "8", "9"}));
    EXPECT_EQ(Selected(versions), "8");
    EXPECT_EQ(Entries(profiles), ProfilesOf(8, true));
    ASSERT_TRUE(TestSelectItem(versions, 3));
    EXPECT_EQ(codec.GetVersion(), 9);
    const Texts nine = ProfilesOf(9, true);
    ASSERT_GE(nine.size(), 2u);
    EXPECT_EQ(Entries(profiles), nine);
    ASSERT_TRUE(TestSelectItem(profiles, 1));
    EXPECT_EQ(std::string(codec.GetProfile()), nine[1]);
    bool complete = true;
    EXPECT_EQ(std::string(panel.GetDetailedText(complete)), nine[1]);

    for (int id : {IDC_WM_VERSION_COMBO, IDC_WM_PROFILE_COMBO})
        EXPECT_TRUE(Shown(Item(panel, id))) << id;
    const int hidden[] = {IDC_WM_PROFILE_NAME,    IDC_WM_PREVIOUS_PROFILE, IDC_WM_NEXT_PROFILE,
                          IDC_WM_SELECT_PROFILE,  IDC_KEEP_SIZE,           IDC_WIDTH_FIELD,
                          IDC_HEIGHT_FIELD,       IDC_KEEP_FRAME_RATE,     IDC_FRAME_RATE_COMBO,
                          IDC_ASPECT_RATIO_COMBO, IDC_SCALING_COMBO,       IDC_REGULATE_TIMECODE};
    for (int id : hidden)
        EXPECT_FALSE(Shown(Item(panel, id))) << id;
    // The output controls are inert: the profile decides size and rate.
    for (int id : {IDC_KEEP_SIZE, IDC_KEEP_FRAME_RATE, IDC_REGULATE_TIMECODE})
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(panel, id)));
    EXPECT_FALSE(output.GetKeepSize());
    EXPECT_FALSE(output.GetKeepFrameRate());
    EXPECT_TRUE(output.GetRegulateTimecode());
    EXPECT_TRUE(Entries(Item(panel, IDC_FRAME_RATE_COMBO)).empty());
}

TEST_F(VideoPanelsTest, TheNarrowWindowsMediaPanelStepsThroughTheProfiles)
{
    MakeSystem(true);
    const Texts eight = ProfilesOf(8, true);
    ASSERT_GE(eight.size(), 2u);
    CWmCodec codec;
    codec.SetProfile(eight[0].c_str());
    CWindowsMediaPanel panel;
    Make(panel).SetWmCodec(&codec);

    EXPECT_FALSE(Shown(Item(panel, IDC_WM_PROFILE_COMBO)));
    HWND name = Item(panel, IDC_WM_PROFILE_NAME);
    EXPECT_EQ(TextOfItem(name), eight[0]);
    ASSERT_TRUE(TestClick(Item(panel, IDC_WM_PREVIOUS_PROFILE))); // at the first: nothing
    EXPECT_EQ(std::string(codec.GetProfile()), eight[0]);
    ASSERT_TRUE(TestClick(Item(panel, IDC_WM_NEXT_PROFILE)));
    EXPECT_EQ(std::string(codec.GetProfile()), eight[1]);
    EXPECT_EQ(TextOfItem(name), eight[1]);

    // Select... asks with the list of the version's profiles.
    SetPromptResponder(
        [&](const SPromptRequest& request, SPromptAnswer& answer)
        {
            if (request.kind != EPromptKind::Dialog)
                return false;
            HWND list = ::GetDlgItem(request.dialog, IDC_SELECTION_LIST);
            const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
            EXPECT_EQ(count, static_cast<int>(eight.size()));
            ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0);
            answer.result = IDOK;
            ::SendMessage(request.dialog, WM_COMMAND, IDOK, 0);
            return true;
        });
    ASSERT_TRUE(TestClick(Item(panel, IDC_WM_SELECT_PROFILE)));
    EXPECT_EQ(std::string(codec.GetProfile()), eight.back());
    EXPECT_EQ(TextOfItem(name), eight.back());
}

TEST_F(VideoPanelsTest, TheInputPanelShowsTheInputsFactsOnTwoTabs)
{
    CVideoInput input;
    CVideoInfo& video = input.GetVideoInfo();
    video.SetWidth(720);
    video.SetHeight(576);
    video.SetFrameRate(25.0);
    video.SetOriginalAspectRatio(16.0 / 9.0);
    video.SetAspectRatio(4.0 / 3.0);
    input.GetAudioInfo().SetSampleRate(48000);
    input.GetAudioInfo().SetChannelCount(2);

    CInputPanel panel;
    Make(panel).SetVideoInput(&input);
    panel.MoveWindow(0, 0, 300, 400);
    TestProcessEvents();

    HWND tabs = Item(panel, IDC_INPUT_TABS);
    // The panels on the tabs are found as the tab control's children.
    HWND videoPanel = ::GetWindow(tabs, GW_CHILD);
    ASSERT_NE(videoPanel, nullptr);
    HWND audioPanel = ::GetWindow(videoPanel, GW_HWNDNEXT);
    ASSERT_NE(audioPanel, nullptr);
    if (!::GetDlgItem(videoPanel, IDC_INPUT_WIDTH))
        std::swap(videoPanel, audioPanel);
    EXPECT_TRUE(Shown(videoPanel));
    EXPECT_FALSE(Shown(audioPanel));
    EXPECT_EQ(TextOfItem(::GetDlgItem(videoPanel, IDC_INPUT_WIDTH)), "720");
    EXPECT_EQ(TextOfItem(::GetDlgItem(videoPanel, IDC_INPUT_HEIGHT)), "576");
    EXPECT_EQ(TextOfItem(::GetDlgItem(videoPanel, IDC_INPUT_FRAME_RATE)), "25 fps - PAL");
    HWND aspect = ::GetDlgItem(videoPanel, IDC_INPUT_ASPECT_COMBO);
    EXPECT_EQ(Selected(aspect), "4 x 3 - TV");
    ASSERT_TRUE(TestSelectItem(aspect, 3));
    EXPECT_EQ(video.GetAspectRatio(), 2.35);
    ASSERT_TRUE(TestClick(::GetDlgItem(videoPanel, IDC_INPUT_RESET)));
    EXPECT_EQ(video.GetAspectRatio(), 16.0 / 9.0);
    EXPECT_EQ(Selected(aspect), "16 x 9 - Wide");

    ASSERT_TRUE(ClickTab(tabs, 1));
    EXPECT_FALSE(Shown(videoPanel));
    EXPECT_TRUE(Shown(audioPanel));
    EXPECT_EQ(TextOfItem(::GetDlgItem(audioPanel, IDC_AUDIO_RATE_TEXT)), "48 khz - DVD Quality");
    // The pages fill the tab control as the panel grows.
    RECT page = {}, area = {};
    ::GetClientRect(audioPanel, &page);
    ::GetClientRect(tabs, &area);
    EXPECT_GT(page.right, area.right / 2);

    panel.SetVideoInput(nullptr);
    video.SetWidth(640);
    EXPECT_EQ(TextOfItem(::GetDlgItem(videoPanel, IDC_INPUT_WIDTH)), "720"); // unbound
}
} // namespace
