#include "uikit/CoolDialogBar.h"
#include "uikit/Panel.h"

#include "uikit/tests/WindowTest.h"

#include "ui/afx/Dialog.h"
#include "ui/afx/Frame.h"
#include "ui/afx/Menu.h"
#include "ui/Resources.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace
{
enum
{
    kBarPanel = 7601,
    kApply = 32950,
    kReset = 32951,
};

const SDialogControl kBarControls[] = {
    {"BUTTON", kApply, "Apply", 4, 4, 40, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
    {"BUTTON", kReset, "Reset", 48, 4, 40, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
};
const SDialogTemplate kBarTemplate = {kBarPanel,
                                      nullptr,
                                      DS_CONTROL | DS_SETFONT | WS_CHILD,
                                      0,
                                      0,
                                      0,
                                      100,
                                      24,
                                      nullptr,
                                      nullptr,
                                      "",
                                      8,
                                      "MS Sans Serif",
                                      kBarControls,
                                      2};
const SResourceTable kTable = {
    "uikitbartests", &kBarTemplate, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

class CBarFrame : public CFrameWnd
{
public:
    BOOL mApplyEnabled = FALSE;

protected:
    afx_msg void OnUpdateApply(CCmdUI* state) { state->Enable(mApplyEnabled); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
ON_UPDATE_COMMAND_UI(kApply, OnUpdateApply)
END_MESSAGE_MAP()

class CoolDialogBarTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterResourceModule(&kTable, FALSE); }
    void SetUp() override
    {
        mFrame = new CBarFrame;
        ASSERT_TRUE(mFrame->Create(nullptr, "Docking", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
        CRect window, client;
        mFrame->GetWindowRect(&window);
        mFrame->GetClientRect(&client);
        mFrame->SetWindowPos(nullptr, 0, 0, 400 + window.Width() - client.Width(),
                             300 + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
        CRect native(0, 0, 100, 24);
        mPanel.MapDialogRect(&native); // the dialog units of the panel's font, before it exists
    }
    void TearDown() override
    {
        if (mFrame->m_hWnd)
            mFrame->DestroyWindow();
    }
    static CRect InParent(CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, ::GetParent(window.m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    CSize PanelSize()
    {
        CRect rect;
        mPanel.GetWindowRect(&rect);
        return rect.Size();
    }
    static void Mouse(CWnd& window, UINT message, CPoint point)
    {
        window.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }

    CBarFrame* mFrame = nullptr;
    CPanel mPanel{kBarPanel, nullptr};
};
} // namespace

TEST_F(CoolDialogBarTest, DockedBarsLeaveRoomForTheirGripperEdgeAndBorders)
{
    struct Case
    {
        ULONG side;
        CRect insets; // the widths left, top, right and bottom
    } cases[] = {
        {CBRS_ALIGN_TOP, CRect(20, 3, 3, 6)},
        {CBRS_ALIGN_BOTTOM, CRect(20, 6, 3, 3)},
        {CBRS_ALIGN_LEFT, CRect(3, 20, 6, 3)},
        {CBRS_ALIGN_RIGHT, CRect(6, 20, 3, 3)},
    };
    for (const Case& c : cases)
    {
        CCoolDialogBar bar;
        CPanel panel(kBarPanel, nullptr);
        ASSERT_TRUE(bar.Create(mFrame, &panel, "Settings", c.side | CBRS_TOOLTIPS | 0x10000000));
        EXPECT_EQ(bar.GetBarStyle(), c.side | CBRS_TOOLTIPS); // only the bar's own bits are kept
        EXPECT_EQ(bar.GetInsets(), c.insets);
        const CSize dialog = panel.GetNativeRect().Size();
        // Docked along its side at the dialog's size plus the edge (6) and the border (3).
        const CRect expected = c.side == CBRS_ALIGN_TOP      ? CRect(0, 0, 400, dialog.cy + 9)
                               : c.side == CBRS_ALIGN_BOTTOM ? CRect(0, 300 - dialog.cy - 9, 400, 300)
                               : c.side == CBRS_ALIGN_LEFT   ? CRect(0, 0, dialog.cx + 9, 300)
                                                             : CRect(400 - dialog.cx - 9, 0, 400, 300);
        EXPECT_EQ(InParent(bar), expected) << c.side;
        // The dialog fills what the strips leave.
        CPoint origin(0, 0);
        EXPECT_EQ(bar.ClientToWnd(origin), CPoint(c.insets.left, c.insets.top));
        CRect inside = InParent(panel);
        EXPECT_EQ(inside.TopLeft(), origin);
        EXPECT_EQ(inside.Width(), expected.Width() - c.insets.left - c.insets.right);
        EXPECT_EQ(inside.Height(), expected.Height() - c.insets.top - c.insets.bottom);
        if (c.side == CBRS_ALIGN_LEFT)
            Grab(mFrame->m_hWnd, "cool-dialog-bar");
    }
}

TEST_F(CoolDialogBarTest, FixedLayoutByDockingState)
{
    CCoolDialogBar bar;
    ASSERT_TRUE(bar.Create(mFrame, &mPanel, "Settings", CBRS_ALIGN_TOP));
    const CSize dialog = mPanel.GetNativeRect().Size();
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(404, dialog.cy + 9));
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(0x7FFF, dialog.cy + 9));
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, FALSE), CSize(dialog.cx + 9, 304));
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, FALSE), CSize(dialog.cx + 9, 0x7FFF));
    EXPECT_EQ(bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK), CSize(404, dialog.cy + 9));
    EXPECT_EQ(bar.CalcDynamicLayout(-1, LM_VERTDOCK | LM_STRETCH), CSize(dialog.cx + 9, 0x7FFF));

    // Floating: in a small frame of its own at the dialog's size, without strips.
    bar.ToggleDocking();
    EXPECT_TRUE(bar.IsFloating());
    CWnd* floating = bar.GetParent();
    ASSERT_NE(floating, mFrame);
    EXPECT_EQ(Text(floating->m_hWnd), "Settings");
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), dialog);
    EXPECT_EQ(bar.CalcDynamicLayout(-1, LM_MRUWIDTH), dialog);
    EXPECT_EQ(bar.GetInsets(), CRect(0, 0, 0, 0));
    CRect client;
    floating->GetClientRect(&client);
    EXPECT_EQ(client.Size(), dialog);
    // A double-click docks it again.
    Mouse(bar, WM_LBUTTONDBLCLK, CPoint(5, 5));
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.GetParent(), mFrame);
    EXPECT_EQ(InParent(bar), CRect(0, 0, 400, dialog.cy + 9));
}

TEST_F(CoolDialogBarTest, GripperButtonsCloseAndToggleTheBar)
{
    CCoolDialogBar bar;
    ASSERT_TRUE(bar.Create(mFrame, &mPanel, "Settings", CBRS_ALIGN_TOP));
    EXPECT_EQ(bar.GetCloseButtonRect(), CRect(7, 10, 19, 22));
    EXPECT_EQ(bar.GetToggleButtonRect(), CRect(7, 23, 19, 35));
    Mouse(bar, WM_LBUTTONDOWN, CPoint(12, 28));
    Mouse(bar, WM_LBUTTONUP, CPoint(12, 28));
    EXPECT_TRUE(bar.IsFloating());
    bar.ToggleDocking();
    Mouse(bar, WM_LBUTTONDOWN, CPoint(12, 15));
    Mouse(bar, WM_LBUTTONUP, CPoint(12, 15));
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);

    // A vertical bar has its buttons in the top strip's right corner.
    CCoolDialogBar side;
    CPanel panel(kBarPanel, nullptr);
    ASSERT_TRUE(side.Create(mFrame, &panel, "Side", CBRS_ALIGN_RIGHT));
    CRect window;
    side.GetClientRect(&window);
    EXPECT_EQ(side.GetCloseButtonRect(), CRect(window.right - 21, 7, window.right - 10, 18));
    EXPECT_EQ(side.GetToggleButtonRect(), CRect(window.right - 34, 7, window.right - 23, 18));
}

TEST_F(CoolDialogBarTest, DraggingTheEdgeResizesWithinTheFrameAndTheMinimum)
{
    struct Case
    {
        ULONG side;
        CSize travel;
        int expected; // the docked height or width; -1: the dialog's, plus 9, plus the travel
    } cases[] = {
        {CBRS_ALIGN_TOP, CSize(0, 40), -1},    {CBRS_ALIGN_BOTTOM, CSize(0, -25), -1},
        {CBRS_ALIGN_LEFT, CSize(30, 0), -1},   {CBRS_ALIGN_RIGHT, CSize(-30, 0), -1},
        {CBRS_ALIGN_TOP, CSize(0, -500), 32},  // never below the minimum
        {CBRS_ALIGN_TOP, CSize(0, 900), 300},  // never beyond the frame
        {CBRS_ALIGN_LEFT, CSize(900, 0), 400}, //
    };
    for (const Case& c : cases)
    {
        CCoolDialogBar bar;
        CPanel panel(kBarPanel, nullptr);
        ASSERT_TRUE(bar.Create(mFrame, &panel, "Settings", c.side));
        const bool horizontal = c.side == CBRS_ALIGN_TOP || c.side == CBRS_ALIGN_BOTTOM;
        const CSize dialog = panel.GetNativeRect().Size();
        int expected = c.expected;
        if (expected < 0)
            expected =
                horizontal ? dialog.cy + 9 + std::abs(c.travel.cy) : dialog.cx + 9 + std::abs(c.travel.cx);
        CRect edge = bar.GetEdgeRect();
        CPoint start = edge.CenterPoint();
        Mouse(bar, WM_LBUTTONDOWN, start);
        EXPECT_EQ(CWnd::GetCapture(), &bar);
        Mouse(bar, WM_MOUSEMOVE, start + c.travel);
        Mouse(bar, WM_LBUTTONUP, start + c.travel);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        CSize size = bar.CalcFixedLayout(FALSE, horizontal);
        EXPECT_EQ(horizontal ? size.cy : size.cx, expected)
            << c.side << " " << c.travel.cx << "," << c.travel.cy;
        CRect placed = InParent(bar);
        EXPECT_EQ(horizontal ? placed.Height() : placed.Width(), expected);
    }

    // Losing the mouse cancels.
    CCoolDialogBar bar;
    ASSERT_TRUE(bar.Create(mFrame, &mPanel, "Settings", CBRS_ALIGN_TOP));
    const int before = bar.CalcFixedLayout(FALSE, TRUE).cy;
    CPoint start = bar.GetEdgeRect().CenterPoint();
    Mouse(bar, WM_LBUTTONDOWN, start);
    Mouse(bar, WM_MOUSEMOVE, start + CSize(0, 50));
    ::ReleaseCapture();
    Mouse(bar, WM_LBUTTONUP, start + CSize(0, 50));
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE).cy, before);
}

TEST_F(CoolDialogBarTest, UpdatesTheHostedButtonsAlongTheFramesRoute)
{
    CCoolDialogBar bar;
    CDialog dialog;
    ASSERT_TRUE(bar.Create(mFrame, &dialog, "Settings", kBarPanel, CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(bar.GetDialog(), &dialog);
    EXPECT_EQ(dialog.GetParent(), &bar);
    HWND apply = dialog.GetDlgItem(kApply)->m_hWnd, reset = dialog.GetDlgItem(kReset)->m_hWnd;
    bar.OnUpdateCmdUI(mFrame, TRUE);
    EXPECT_FALSE(IsWindowEnabled(apply)); // its update handler says so
    EXPECT_FALSE(IsWindowEnabled(reset)); // no handler at all
    mFrame->mApplyEnabled = TRUE;
    bar.OnUpdateCmdUI(mFrame, FALSE);
    EXPECT_TRUE(IsWindowEnabled(apply));
}
