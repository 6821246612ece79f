/*
 * Drives the slide panels and the slide controller through real controls in a host window and
 * compares what the controls show with what the model objects hold. A slide or slide show is bound
 * to a panel, the test then acts on a control or calls a model setter, and the other side is read
 * back. Changes therefore travel both ways: typed or chosen values go through the panel into the
 * model, and model changes come back as new texts and enabled states. Model objects are declared
 * before the panel bound to them, so they are still alive when the panel is destroyed.
 */
#include "mediapanels/Resource.h"
#include "mediapanels/SlideInfoPanel.h"

#include "mediamodel/SlideInfo.h"
#include "mediamodel/SlideShow.h"

#include "uikit/tests/WindowTest.h"

#include "mediapanels/tests/PanelTest.h"

#include "ui/afx/Frame.h"
#include "ui/TestHook.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace windowtest;

namespace
{
using namespace paneltest;
using SlideShowPanelsTest = CPanelHostTest;

// The picture takes the full extent of the limiting side and is centred on the other, with
// fractions cut off. An area of 200 x 100 at 4:3 is limited by its height: 100 * 4 / 3 gives 133,
// and (200 - 133) / 2 leaves 33 on the left.
TEST_F(SlideShowPanelsTest, PictureIsLetterBoxedIntoTheArea)
{
    struct SCase
    {
        int areaWidth, areaHeight;
        double aspect;
        CRect expected; // in the parent, the area starting at (10, 20)
    };
    const SCase cases[] = {
        {200, 100, 4.0 / 3.0, CRect(10 + 33, 20, 10 + 33 + 133, 120)},
        {100, 100, 16.0 / 9.0, CRect(10, 20 + 22, 110, 20 + 22 + 56)},
        {100, 100, 1.0, CRect(10, 20, 110, 120)},
        {160, 90, 2.35, CRect(10, 20 + 11, 170, 20 + 11 + 68)},
    };
    for (const SCase& c : cases)
    {
        // A new window for each case, because the controller moves the window it is given and the
        // next case has to start from its full area.
        CBitmapWindow picture;
        ASSERT_TRUE(picture.Create(nullptr, "", WS_CHILD | WS_VISIBLE,
                                   CRect(10, 20, 10 + c.areaWidth, 20 + c.areaHeight), mHost, 100));
        CSlideInfo slide;
        slide.SetAspectRatio(c.aspect);
        CSlideInfoController controller;
        // The rectangle is worked out from the picture window and the slide alone, so the second
        // control can be left out.
        controller.SetControls(&picture, nullptr);
        controller.SetSlideInfo(&slide);
        CRect rect;
        controller.CalculateImageRect(rect);
        EXPECT_EQ(rect, c.expected) << c.aspect;
        // The window itself was moved there.
        CRect placed;
        ::GetWindowRect(picture.m_hWnd, &placed);
        ::MapWindowPoints(nullptr, mHost->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed, c.expected);
        picture.DestroyWindow();
    }
}

TEST_F(SlideShowPanelsTest, AspectRatioIsChosenOrTyped)
{
    CSlideInfo slide;
    slide.GetImageFile().SetFilePath(Media("picture.png").c_str());
    slide.SetAspectRatio(1.5);
    CSlideInfoPanel panel;
    Make(panel);
    HWND dialog = panel.m_hWnd;
    HWND combo = ::GetDlgItem(dialog, IDC_ASPECT_RATIO_COMBO);
    HWND picture = ::GetDlgItem(dialog, IDC_SLIDE_PICTURE);

    // No slide: the picture hidden, the combo empty and disabled.
    EXPECT_FALSE(::GetWindowLong(picture, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::IsWindowEnabled(combo));
    EXPECT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 0);

    panel.SetSlideInfo(&slide);
    EXPECT_TRUE(::GetWindowLong(picture, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(::IsWindowEnabled(combo));
    ASSERT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 4);
    // 1.5 matches no list entry, so nothing is selected and the value appears as edit text with
    // two decimals.
    EXPECT_EQ(::SendMessage(combo, CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(Text(combo), "1.50");

    // The comparison below is exact: the entry has to store 16.0 / 9.0 itself, not a rounded 1.78.
    ASSERT_TRUE(TestSelectItem(combo, 1));
    EXPECT_EQ(slide.GetAspectRatio(), 16.0 / 9.0);
    EXPECT_EQ(SelectedText(combo), "16 x 9 - Wide");
    // A typed value that equals a list entry ends up selected; 1.85 further down has no entry and
    // stays plain text.
    Commit(combo, "2.35");
    EXPECT_EQ(slide.GetAspectRatio(), 2.35);
    EXPECT_EQ(SelectedText(combo), "2.35");
    Commit(combo, "1.85");
    EXPECT_EQ(slide.GetAspectRatio(), 1.85);
    EXPECT_EQ(Text(combo), "1.85");
    Grab(mHost->m_hWnd, "slide-info-panel");

    // Binding the same slide again or reloading it keeps four entries.
    panel.SetSlideInfo(&slide);
    // Sent by hand, this stands for a reload of the slide; a handler that appended the entries
    // again would leave eight.
    slide.Notify(NotifyObjectLoaded, 0, 0);
    EXPECT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 4);

    // Another picture file moves nothing but is shown; unbinding hides the picture.
    slide.GetImageFile().SetFilePath(Media("picture.jpg").c_str());
    EXPECT_TRUE(::GetWindowLong(picture, GWL_STYLE) & WS_VISIBLE);
    panel.SetSlideInfo(nullptr);
    EXPECT_FALSE(::GetWindowLong(picture, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::IsWindowEnabled(combo));
}

TEST_F(SlideShowPanelsTest, DurationIsManualUnlessTheSoundTrackDecides)
{
    CSlideShow show;
    CSlideInfoPanel panel;
    Make(panel);
    panel.SetSlideShow(&show);
    HWND dialog = panel.m_hWnd;
    HWND manual = ::GetDlgItem(dialog, IDC_SLIDE_MANUAL);
    HWND automatic = ::GetDlgItem(dialog, IDC_SLIDE_AUTOMATIC);
    HWND combo = ::GetDlgItem(dialog, IDC_SLIDE_DURATION_COMBO);

    ASSERT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 8);
    // List durations are whole numbers without decimals, while a typed 2.5 is shown as 2.50.
    EXPECT_EQ(SelectedText(combo), "3");
    EXPECT_EQ(::SendMessage(manual, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Without a sound track the automatic choice is disabled, and choosing it anyway changes nothing.
    EXPECT_FALSE(::IsWindowEnabled(automatic));
    ::SendMessage(automatic, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SLIDE_AUTOMATIC, BN_CLICKED),
                  reinterpret_cast<LPARAM>(automatic));
    // The click message went straight to the dialog because a disabled button takes no mouse
    // input. The panel has to refuse it and set both radio buttons back from the model.
    EXPECT_FALSE(show.GetAutoDuration());
    EXPECT_EQ(::SendMessage(manual, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessage(automatic, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Chosen, typed, and refused.
    ASSERT_TRUE(TestSelectItem(combo, 4));
    EXPECT_EQ(show.GetSlideDuration(), 5.0);
    Commit(combo, "2.5");
    EXPECT_EQ(show.GetSlideDuration(), 2.5);
    EXPECT_EQ(Text(combo), "2.50");
    // A text without a number must not become a duration of 0: the model keeps 2.5 and the field
    // returns to it.
    Commit(combo, "soon");
    EXPECT_EQ(show.GetSlideDuration(), 2.5);
    EXPECT_EQ(Text(combo), "2.50");
    // Set on the model, not in the control, so the combo can follow only through the model's
    // notification.
    show.SetSlideDuration(8.0);
    EXPECT_EQ(SelectedText(combo), "8");

    // A sound track makes automatic duration possible; it takes the duration out of the user's hands.
    show.GetInputFile().SetFilePath(Media("wav-pcm16.wav").c_str());
    EXPECT_TRUE(::IsWindowEnabled(automatic));
    ASSERT_TRUE(TestClick(automatic));
    EXPECT_TRUE(show.GetAutoDuration());
    EXPECT_FALSE(::IsWindowEnabled(combo));
    ASSERT_TRUE(TestClick(manual));
    EXPECT_FALSE(show.GetAutoDuration());
    EXPECT_TRUE(::IsWindowEnabled(combo));

    bool complete = true;
    EXPECT_STREQ(panel.GetDetailedText(complete), "");
    EXPECT_TRUE(complete);
}

// No slide show is bound here: the panel still has to come up from its template and answer the
// text query.
TEST_F(SlideShowPanelsTest, BareSlideShowPanel)
{
    CSlideShowPanel panel;
    Make(panel);
    EXPECT_EQ(ItemText(panel.m_hWnd, IDC_SLIDE_DURATION_GROUP), "Slide Duration");
    EXPECT_NE(::GetDlgItem(panel.m_hWnd, IDC_SLIDE_DURATION_COMBO), nullptr);
    bool complete = true;
    EXPECT_STREQ(panel.GetDetailedText(complete), "");
}
} // namespace
