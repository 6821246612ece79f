// The aspect-ratio panel made from its template and bound to a conversion job's input facts and output:
// the user's choices, typing and Reset reach the job, and the job's changes reach the combos.

#include "PanelTest.h"

#include "mediapanels/AspectRatioPanel.h"
#include "mediapanels/PreviewResource.h"
#include "mediapanels/Resource.h"

#include "corekit/VideoScaling.h"
#include "mediamodel/ConvertVideo.h"

#include <memory>

using namespace paneltest;

namespace
{
class AspectRatioPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mHost = MakeHost(300, 400);
        ASSERT_NE(mHost, nullptr);
        // The input as the preview's probe leaves it: a 4:3 picture.
        mJob.GetVideoInput().GetVideoInfo().SetOriginalAspectRatio(4.0 / 3.0);
        mPanel = std::make_unique<CAspectRatioPanel>(mHost);
        ASSERT_TRUE(mPanel->CreateInWindow(mHost));
        mPanel->ShowWindow(SW_SHOW);
        mPanel->SetVideoInput(&mJob.GetVideoInput().GetVideoInfo());
        mPanel->SetVideoOutput(&Output());
        TestProcessEvents();
    }
    void TearDown() override
    {
        mPanel.reset();
        mHost->DestroyWindow();
    }

    CVideoOutput& Output() { return mJob.GetVideoType().GetVideoOutput(); }
    CComboBox& Combo(int id) { return *static_cast<CComboBox*>(mPanel->GetDlgItem(id)); }

    CConvertVideo mJob;
    CFrameWnd* mHost = nullptr;
    std::unique_ptr<CAspectRatioPanel> mPanel;
};
} // namespace

TEST_F(AspectRatioPanelTest, ShowsTheJobsAspectRatiosAndScaling)
{
    const std::vector<std::string> aspects = {"4 x 3 - TV", "16 x 9 - Wide", "2.11", "2.35"};
    EXPECT_EQ(EntriesOf(Combo(IDC_INPUT_ASPECT_RATIO)), aspects);
    EXPECT_EQ(EntriesOf(Combo(IDC_OUTPUT_ASPECT_RATIO)), aspects);
    EXPECT_EQ(EntriesOf(Combo(IDC_SCALING_COMBO)),
              (std::vector<std::string>{"Scale to Fit", "Letter Box", "Pan and Scan"}));
    EXPECT_EQ(SelectedOf(Combo(IDC_INPUT_ASPECT_RATIO)), "4 x 3 - TV");
    EXPECT_EQ(SelectedOf(Combo(IDC_OUTPUT_ASPECT_RATIO)), "4 x 3 - TV");
    EXPECT_EQ(SelectedOf(Combo(IDC_SCALING_COMBO)), "Letter Box");

    // Whoever changes the job, the panel follows; a value off the list is written into the edit field.
    Output().SetAspectRatio(16.0 / 9.0);
    Output().SetScaling(VideoScalingPanScan);
    mJob.GetVideoInput().GetVideoInfo().SetAspectRatio(1.85);
    EXPECT_EQ(SelectedOf(Combo(IDC_OUTPUT_ASPECT_RATIO)), "16 x 9 - Wide");
    EXPECT_EQ(SelectedOf(Combo(IDC_SCALING_COMBO)), "Pan and Scan");
    EXPECT_EQ(TextOf(Combo(IDC_INPUT_ASPECT_RATIO)), "1.85");

    // Unbound, the job's changes no longer reach the combos.
    mPanel->SetVideoOutput(nullptr);
    const std::string unbound = SelectedOf(Combo(IDC_SCALING_COMBO));
    Output().SetScaling(VideoScalingScaleToFit);
    EXPECT_EQ(SelectedOf(Combo(IDC_SCALING_COMBO)), unbound);
    EXPECT_NE(unbound, "Scale to Fit");
}

TEST_F(AspectRatioPanelTest, TheUsersChoicesReachTheJob)
{
    ASSERT_TRUE(TestSelectItem(Combo(IDC_OUTPUT_ASPECT_RATIO).m_hWnd, 3));
    EXPECT_EQ(Output().GetAspectRatio(), 2.35);
    ASSERT_TRUE(TestSelectItem(Combo(IDC_SCALING_COMBO).m_hWnd, 0));
    EXPECT_EQ(Output().GetScaling(), VideoScalingScaleToFit);
    ASSERT_TRUE(TestSelectItem(Combo(IDC_SCALING_COMBO).m_hWnd, 2));
    EXPECT_EQ(Output().GetScaling(), VideoScalingPanScan);
    ASSERT_TRUE(TestSelectItem(Combo(IDC_INPUT_ASPECT_RATIO).m_hWnd, 1));
    CVideoInfo& input = mJob.GetVideoInput().GetVideoInfo();
    EXPECT_EQ(input.GetAspectRatio(), 16.0 / 9.0);

    // Typed text counts once committed; typing alone changes nothing.
    CComboBox& typed = Combo(IDC_OUTPUT_ASPECT_RATIO);
    typed.SetWindowText("");
    SetFocus(typed.m_hWnd);
    TestTypeText(typed.m_hWnd, "1.66");
    EXPECT_EQ(Output().GetAspectRatio(), 2.35);
    TestPressKey(typed.m_hWnd, VK_RETURN);
    EXPECT_DOUBLE_EQ(Output().GetAspectRatio(), 1.66);
    TypeAndCommit(Combo(IDC_INPUT_ASPECT_RATIO), "2.11");
    EXPECT_EQ(input.GetAspectRatio(), 2.11);
    EXPECT_EQ(SelectedOf(Combo(IDC_INPUT_ASPECT_RATIO)), "2.11");

    // Reset: back to the aspect ratio probed from the file.
    ASSERT_TRUE(TestClick(mPanel->GetDlgItem(IDC_RESET_ASPECT_RATIO)->m_hWnd));
    EXPECT_EQ(input.GetAspectRatio(), 4.0 / 3.0);
    EXPECT_EQ(SelectedOf(Combo(IDC_INPUT_ASPECT_RATIO)), "4 x 3 - TV");
    // The probed aspect itself is the user's to keep: nothing changed it.
    EXPECT_EQ(input.GetOriginalAspectRatio(), 4.0 / 3.0);
}
