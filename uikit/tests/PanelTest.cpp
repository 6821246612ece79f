#include "uikit/Panel.h"
#include "uikit/ExpandPanel.h"
#include "uikit/PanelManager.h"
#include "uikit/PlainFrame.h"
#include "uikit/Resource.h"
#include "uikit/WindowLocator.h"
#include "uikit/WindowUpdate.h"

#include "uikit/tests/WindowTest.h"

#include "ui/afx/App.h"
#include "ui/afx/DC.h"
#include "ui/afx/Frame.h"
#include "ui/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace windowtest;

namespace
{
enum
{
    kOwner = 7500,
    kSettings = 7501,
    kSettingsEdit = 100,
    kOwnerTabs = 101,
    kCommand = 32900,
};

const SDialogControl kSettingsControls[] = {
    {"STATIC", IDC_STATIC, "Width:", 4, 6, 30, 8, SS_LEFT | WS_VISIBLE, 0},
    {"EDIT", kSettingsEdit, "720", 36, 4, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
};
const SDialogControl kOwnerControls[] = {
    {"SysTabControl32", kOwnerTabs, "", 4, 4, 150, 80, WS_VISIBLE, 0},
};
const SDialogTemplate kTemplates[] = {
    {kOwner, nullptr, DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 200, 120, nullptr, nullptr,
     "Owner", 8, "MS Sans Serif", kOwnerControls, 1},
    // A panel's template as a pop-up: it is made as a child all the same.
    {kSettings, nullptr, DS_CONTROL | DS_SETFONT | WS_POPUP, 0, 0, 0, 120, 20, nullptr, nullptr, "", 8,
     "MS Sans Serif", kSettingsControls, 2},
};
const SResourceTable kTable = {"uikitpaneltests", kTemplates, 2,       nullptr, 0,       nullptr, 0,
                               nullptr,           0,          nullptr, 0,       nullptr, 0};

// A child panel with a summary of its own.
class CSettingsPanel : public CPanel
{
public:
    CSettingsPanel(const char* detail = "", bool complete = true)
        : CPanel(kSettings, nullptr), mDetail(detail), mComplete(complete)
    {
    }
    CString GetDetailedText(bool& ok) override
    {
        if (!mComplete)
            ok = false;
        return mDetail.c_str();
    }
    int mCommands = 0;

protected:
    afx_msg void OnCommandOfItsOwn() { ++mCommands; }
    std::string mDetail;
    bool mComplete;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSettingsPanel, CPanel)
ON_COMMAND(kCommand + 1, OnCommandOfItsOwn)
END_MESSAGE_MAP()

// An expand panel whose collapsed height is given, for the layout arithmetic.
class CSizedExpandPanel : public CExpandPanel
{
public:
    explicit CSizedExpandPanel(int collapsedHeight) : mCollapsedHeight(collapsedHeight) {}
    BOOL OnInitDialog() override
    {
        CExpandPanel::OnInitDialog();
        mChildTop = mCollapsedHeight;
        return TRUE;
    }
    int ChildTop() const { return mChildTop; }

private:
    int mCollapsedHeight;
};

class CCommandApp : public CWinApp
{
public:
    int mCommands = 0;

protected:
    afx_msg void OnCommand() { ++mCommands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandApp, CWinApp)
ON_COMMAND(kCommand, OnCommand)
END_MESSAGE_MAP()

class PanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterResourceModule(&kTable, FALSE); }
    void SetUp() override { ASSERT_TRUE(mOwner.Create(kOwner)); }
    void TearDown() override { mOwner.DestroyWindow(); }

    // Gives the owner exactly this client size.
    void SizeOwner(int width, int height)
    {
        CRect window, client;
        mOwner.GetWindowRect(&window);
        mOwner.GetClientRect(&client);
        mOwner.SetWindowPos(nullptr, 0, 0, width + window.Width() - client.Width(),
                            height + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    int ClientHeight()
    {
        CRect client;
        mOwner.GetClientRect(&client);
        return client.Height();
    }
    static CRect InParent(CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        window.GetParent()->ScreenToClient(&rect);
        return rect;
    }

    CDialog mOwner;
};
} // namespace

TEST_F(PanelTest, PanelIsMadeHiddenInItsWindowAtItsNativeSize)
{
    CSettingsPanel panel;
    EXPECT_FALSE(panel.CreateInWindow(static_cast<CWnd*>(nullptr)));
    CPanel missing(4711, nullptr);
    EXPECT_FALSE(missing.CreateInWindow(&mOwner));

    SizeOwner(320, 200);
    ASSERT_TRUE(panel.CreateInWindow(&mOwner));
    EXPECT_TRUE(panel.GetStyle() & WS_CHILD);
    EXPECT_FALSE(panel.GetStyle() & WS_VISIBLE);
    EXPECT_EQ(panel.GetParent(), &mOwner);
    CRect native(0, 0, 120, 20);
    panel.MapDialogRect(&native);
    EXPECT_EQ(panel.GetNativeRect(), native);
    EXPECT_EQ(InParent(panel), CRect(0, 0, 320, 200));
    EXPECT_EQ(panel.GetId(), static_cast<unsigned>(kSettings));

    // In a tab control it covers the display area.
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.SubclassDlgItem(kOwnerTabs, &mOwner));
    tabs.InsertItem(0, "Video");
    CSettingsPanel tabbed;
    ASSERT_TRUE(tabbed.CreateInWindow(&tabs));
    CRect area;
    tabs.GetClientRect(&area);
    tabs.AdjustRect(FALSE, &area);
    EXPECT_EQ(InParent(tabbed), area);
}

TEST_F(PanelTest, EnterEscapeAndCommandsStopAtThePanel)
{
    CCommandApp app;
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    CSettingsPanel panel;
    ASSERT_TRUE(panel.CreateInWindow(frame));
    panel.ShowWindow(SW_SHOW);
    HWND edit = panel.GetDlgItem(kSettingsEdit)->m_hWnd;
    SetFocus(edit);
    TestPressKey(edit, VK_RETURN);
    TestPressKey(edit, VK_ESCAPE);
    EXPECT_TRUE(IsWindow(panel.m_hWnd));
    EXPECT_TRUE(panel.IsWindowVisible());
    // A command the application handles goes no further than the panel; its own ones run.
    panel.SendMessage(WM_COMMAND, kCommand);
    panel.SendMessage(WM_COMMAND, kCommand + 1);
    EXPECT_EQ(app.mCommands, 0);
    EXPECT_EQ(panel.mCommands, 1);
    bool ok = false;
    EXPECT_EQ(panel.CPanel::GetDetailedText(ok), "");
    EXPECT_TRUE(ok);
    panel.DestroyWindow();
    frame->DestroyWindow();
}

TEST_F(PanelTest, ManagerStacksThePanelsBelowTheTopLineAndSizesATopLevelParent)
{
    struct Case
    {
        int topLine; // -1: the parent's client height, as SetParent takes it
        std::vector<int> heights;
        std::vector<int> tops;
        int clientHeight;
    } cases[] = {
        {-1, {20, 30}, {300, 322}, 352},
        {10, {20, 30, 25}, {10, 32, 64}, 89},
        {0, {16}, {0}, 16},
    };
    for (const Case& c : cases)
    {
        SizeOwner(240, 300);
        CPanelManager manager;
        manager.SetParent(&mOwner);
        if (c.topLine >= 0)
            manager.SetTopLine(c.topLine);
        std::vector<std::unique_ptr<CSizedExpandPanel>> panels;
        std::vector<std::unique_ptr<CSettingsPanel>> children;
        for (int height : c.heights)
        {
            panels.push_back(std::make_unique<CSizedExpandPanel>(height));
            children.push_back(std::make_unique<CSettingsPanel>());
            manager.AddPanel(panels.back().get(), children.back().get());
        }
        manager.Arrange();
        for (size_t i = 0; i < panels.size(); ++i)
        {
            EXPECT_FALSE(panels[i]->IsExpanded());
            EXPECT_EQ(InParent(*panels[i]), CRect(0, c.tops[i], 240, c.tops[i] + c.heights[i])) << i;
        }
        EXPECT_EQ(ClientHeight(), c.clientHeight);
        manager.Reset();
        for (auto& panel : panels)
            panel->DestroyWindow();
    }
}

TEST_F(PanelTest, ExpandingOnePanelCollapsesTheOthers)
{
    SizeOwner(260, 10);
    mOwner.ShowWindow(SW_SHOW);
    CPanelManager manager;
    manager.SetParent(&mOwner);
    manager.SetTopLine(0);
    CExpandPanel video, audio, output;
    CSettingsPanel videoSize("720 x 576"), videoRate("25 fps"), audioCodec("PCM", false),
        outputFile("clip.avi");
    video.SetText("Video");
    audio.SetText("Audio");
    output.SetText("Output");
    manager.AddPanel(&video, &videoSize);
    manager.AttachChildPanel(&video, &videoRate);
    manager.AddPanel(&audio, &audioCodec);
    manager.AddPanel(&output, &outputFile);
    manager.Arrange();
    manager.UpdateText();
    EXPECT_EQ(ItemText(video.m_hWnd, IDC_EXPAND_TITLE), "Video 720 x 576, 25 fps");
    EXPECT_EQ(ItemText(audio.m_hWnd, IDC_EXPAND_TITLE), "Audio PCM");

    // The children stack below the title, 3 pixels apart, and the expanded panel holds them.
    CRect size = InParent(videoSize), rate = InParent(videoRate);
    EXPECT_EQ(size.left, 4);
    EXPECT_EQ(rate.top, size.bottom + 3);
    EXPECT_EQ(video.GetExpanderRect(true).bottom, rate.bottom + 4);
    EXPECT_GE(video.GetExpanderRect(true).right, rate.Width() + 8);

    TestClick(video.GetDlgItem(IDC_EXPAND_BUTTON)->m_hWnd);
    EXPECT_TRUE(video.IsExpanded());
    EXPECT_FALSE(audio.IsExpanded());
    EXPECT_EQ(ItemText(video.m_hWnd, IDC_EXPAND_TITLE), "Video");
    const int expanded = video.GetExpanderRect(true).Height();
    EXPECT_EQ(InParent(audio).top, expanded + 2);
    Grab(mOwner.m_hWnd, "accordion");

    audio.Expand();
    EXPECT_FALSE(video.IsExpanded());
    EXPECT_TRUE(audio.IsExpanded());
    EXPECT_FALSE(output.IsExpanded());
    audio.Collaps();
    EXPECT_FALSE(video.IsExpanded());
    EXPECT_FALSE(audio.IsExpanded());
    EXPECT_FALSE(output.IsExpanded());
    const int collapsed = video.GetExpanderRect(false).Height();
    EXPECT_EQ(InParent(output).top, 2 * (collapsed + 2));
    EXPECT_EQ(ClientHeight(), 3 * collapsed + 4);
}

TEST_F(PanelTest, CollapsedTitlesSumUpTheChildrenAndTurnRedWhenOneIsIncomplete)
{
    struct Case
    {
        std::vector<std::pair<const char*, bool>> children;
        const char* title;
        COLORREF color;
    } cases[] = {
        {{{"720 x 576", true}, {"25 fps", true}}, "Video 720 x 576, 25 fps", RGB(0, 0, 0)},
        {{{"", true}, {"", true}}, "Video , ", RGB(0, 0, 0)}, // a blank and the separators only
        {{{"720 x 576", false}, {"25 fps", true}}, "Video 720 x 576, 25 fps", RGB(255, 0, 0)},
        {{{"", true}}, "Video ", RGB(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        CPanelManager manager;
        manager.SetParent(&mOwner);
        CExpandPanel video;
        video.SetText("Video");
        std::vector<std::unique_ptr<CSettingsPanel>> children;
        for (const auto& child : c.children)
        {
            children.push_back(std::make_unique<CSettingsPanel>(child.first, child.second));
            if (children.size() == 1)
                manager.AddPanel(&video, children.back().get());
            else
                manager.AttachChildPanel(&video, children.back().get());
        }
        manager.UpdateText();
        EXPECT_EQ(ItemText(video.m_hWnd, IDC_EXPAND_TITLE), c.title);
        CColorStatic* title = static_cast<CColorStatic*>(video.GetDlgItem(IDC_EXPAND_TITLE));
        EXPECT_EQ(title->GetTextColor(), c.color) << c.title;
        manager.Reset();
    }
}

TEST_F(PanelTest, ExpandedStateIsTheChildsOwnFlagWhileTheParentIsHidden)
{
    // The owner is never shown: its panels' windows are not visible on screen.
    SizeOwner(240, 10);
    CPanelManager manager;
    manager.SetParent(&mOwner);
    manager.SetTopLine(0);
    CExpandPanel first, second;
    CSettingsPanel one, two;
    manager.AddPanel(&first, &one);
    manager.AddPanel(&second, &two);
    first.Expand();
    EXPECT_TRUE(first.IsExpanded());
    EXPECT_EQ(InParent(second).top, first.GetExpanderRect(true).Height() + 2);
    // The toggle collapses it again rather than expanding it once more.
    first.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPAND_BUTTON, BN_CLICKED));
    EXPECT_FALSE(first.IsExpanded());
}

TEST_F(PanelTest, InactivePanelsKeepTheirPlaceButAreSkipped)
{
    SizeOwner(200, 10);
    CPanelManager manager;
    manager.SetParent(&mOwner);
    manager.SetTopLine(6);
    CSizedExpandPanel first(20), second(30), third(25);
    CSettingsPanel one, two, three;
    manager.AddPanel(&first, &one);
    manager.AddPanel(&second, &two);
    manager.AddPanel(&third, &three);
    manager.Arrange();
    EXPECT_EQ(InParent(third).top, 6 + 22 + 32);
    second.Activate(false);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(InParent(second).top, 28); // kept
    EXPECT_EQ(InParent(third).top, 28);  // moved up
    EXPECT_EQ(ClientHeight(), 6 + 22 + 25);

    // The sunken lines are drawn above the active panels only.
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap surface;
    surface.CreateBitmap(200, 60, 1, 32, nullptr);
    CBitmap* old = memory.SelectObject(&surface);
    memory.FillSolidRect(0, 0, 200, 60, RGB(255, 255, 255));
    manager.Paint(&memory);
    EXPECT_EQ(memory.GetPixel(50, 4), RGB(0x40, 0x40, 0x40)); // above the first panel
    EXPECT_EQ(memory.GetPixel(50, 5), RGB(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(memory.GetPixel(50, 26), RGB(0x40, 0x40, 0x40)); // above the third, now at 28
    second.MoveWindow(0, 40, 200, 30);
    memory.FillSolidRect(0, 0, 200, 60, RGB(255, 255, 255));
    manager.Paint(&memory);
    EXPECT_EQ(memory.GetPixel(50, 38), RGB(255, 255, 255)); // none above the inactive one
    memory.SelectObject(old);
}

TEST(WindowLocator, EdgesFollowTheirShareOfTheParentsSizeChange)
{
    struct Case
    {
        unsigned short left, right, top, bottom;
        int width, height; // the parent's new client size (it was 200 by 100)
        CRect placed;      // the window was at (10, 10)-(60, 40)
    } cases[] = {
        {256, 256, 256, 256, 230, 120, CRect(40, 30, 90, 60)}, // moved by the whole change
        {0, 256, 0, 256, 230, 120, CRect(10, 10, 90, 60)},     // stretched
        {0, 256, 0, 256, 190, 95, CRect(10, 10, 50, 35)},
        {256, 256, 0, 256, 210, 100, CRect(20, 10, 70, 40)}, // the main program's aspect panel
        {0, 100, 0, 100, 210, 100, CRect(10, 10, 64, 40)}, // the default shares: (21000 >> 8) - (20000 >> 8)
        {0, 100, 0, 100, 197, 100, CRect(10, 10, 58, 40)}, // shrinking by 3 rounds toward minus infinity
        {128, 128, 128, 128, 201, 101, CRect(10, 10, 60, 40)},
        {128, 128, 128, 128, 202, 102, CRect(11, 11, 61, 41)},
    };
    for (const Case& c : cases)
    {
        CFrameWnd* frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Locator", WS_POPUP));
        CRect window, client;
        frame->GetWindowRect(&window);
        frame->GetClientRect(&client);
        const int dx = window.Width() - client.Width(), dy = window.Height() - client.Height();
        frame->SetWindowPos(nullptr, 0, 0, 200 + dx, 100 + dy, SWP_NOMOVE | SWP_NOZORDER);
        CWnd child;
        ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), frame, 1));
        CWindowLocator locator;
        locator.SetLeft(c.left);
        locator.SetRight(c.right);
        locator.SetTop(c.top);
        locator.SetBottom(c.bottom);
        locator.SetWindow(&child);
        frame->SetWindowPos(nullptr, 0, 0, c.width + dx, c.height + dy, SWP_NOMOVE | SWP_NOZORDER);
        locator.Move();
        CRect placed;
        child.GetWindowRect(&placed);
        frame->ScreenToClient(&placed);
        EXPECT_EQ(placed, c.placed) << c.left << c.right << " " << c.width << "x" << c.height;
        // Back to the recorded size: exactly where it started.
        frame->SetWindowPos(nullptr, 0, 0, 200 + dx, 100 + dy, SWP_NOMOVE | SWP_NOZORDER);
        locator.Move();
        child.GetWindowRect(&placed);
        frame->ScreenToClient(&placed);
        EXPECT_EQ(placed, CRect(10, 10, 60, 40));
        child.DestroyWindow();
        frame->DestroyWindow();
    }
    CWindowLocator idle;
    idle.Move(); // no window: nothing
}

TEST(WindowUpdate, FreezesOneWindowWhileItLives)
{
    CFrameWnd* a = new CFrameWnd;
    CFrameWnd* b = new CFrameWnd;
    ASSERT_TRUE(a->Create(nullptr, "a"));
    ASSERT_TRUE(b->Create(nullptr, "b"));
    {
        StWindowUpdate frozen(a);
        EXPECT_FALSE(::LockWindowUpdate(b->m_hWnd)); // one window at a time: a is locked
        {
            StWindowUpdate refused(b); // cannot lock, so it leaves a's lock alone
        }
        EXPECT_FALSE(::LockWindowUpdate(b->m_hWnd));
    }
    {
        StWindowUpdate nothing(nullptr);
        EXPECT_TRUE(::LockWindowUpdate(b->m_hWnd));
        ::LockWindowUpdate(nullptr);
    }
    a->DestroyWindow();
    b->DestroyWindow();
}

TEST(PlainFrame, HasNoBorderNorClientEdgeAndClipsItsChildren)
{
    CPlainFrame* frame = new CPlainFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Plain", WS_POPUP | WS_BORDER));
    EXPECT_TRUE(frame->GetStyle() & WS_CLIPCHILDREN);
    EXPECT_FALSE(frame->GetStyle() & WS_BORDER);
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_CLIENTEDGE);
    frame->DestroyWindow();
}
