// The desktop dialog, the window picker, the desktop drag and the cursor guards, driven through their
// real windows on Qt's offscreen platform (the X11 screen's part is in PickersX11Test.cpp).

#include "uikit/CursorGuards.h"
#include "uikit/DesktopDialog.h"
#include "uikit/DesktopDrag.h"
#include "uikit/Resource.h"
#include "uikit/WindowPicker.h"

#include "uikit/tests/WindowTest.h"

#include "corekit/Listener.h"
#include "ui/afx/Frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace windowtest;

namespace
{
struct SPickLog : CListener
{
    std::vector<const void*> pickers;
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageWindowPicked)
        {
            EXPECT_EQ(b, nullptr);
            pickers.push_back(a);
            return true;
        }
        return CListener::ListenToMessage(msg, a, b);
    }
};

// The outline the picker shows, for the test to read.
class CProbePicker : public CWindowPicker
{
public:
    bool Outline(RECT& rect) { return mIndicator && mIndicator->GetDrawRect(rect); }
    HCURSOR PickerCursor() const { return mPickerCursor; }
    bool HasIcon() const { return mIcon != nullptr; }
};

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class PickersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearPromptResponder();
        mHost = new CFrameWnd;
        ASSERT_TRUE(
            mHost->Create(nullptr, "Pickers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        mBefore = ::GetCursor();
    }
    void TearDown() override
    {
        ClearPromptResponder();
        mHost->DestroyWindow();
    }

    // A picker in the host, 40 by 40.
    std::unique_ptr<CProbePicker> NewPicker()
    {
        auto picker = std::make_unique<CProbePicker>();
        EXPECT_TRUE(picker->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), mHost, 5));
        TestProcessEvents();
        return picker;
    }

    CFrameWnd* mHost = nullptr;
    HCURSOR mBefore = nullptr;
};

TEST_F(PickersTest, DesktopDialogGivesTheDraggedRectangle)
{
    CDesktopDialog dialog;
    auto shown = OnDialog(IDD_DESKTOP,
                          [&](HWND window)
                          {
                              // Over the whole screen, the mouse taken and the move cursor shown.
                              CRect rect;
                              ::GetWindowRect(window, &rect);
                              EXPECT_EQ(rect.left, 0);
                              EXPECT_EQ(rect.top, 0);
                              EXPECT_EQ(rect.Width(), ::GetSystemMetrics(SM_CXSCREEN));
                              EXPECT_EQ(::GetCapture(), window);
                              EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEALL));
                              EXPECT_TRUE(TestDrag(window, 100, 100, window, 250, 200));
                              return IDOK;
                          });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(*shown);
    // Released one pixel on from the point it was dragged to.
    EXPECT_EQ(dialog.GetX(), 100);
    EXPECT_EQ(dialog.GetY(), 100);
    EXPECT_EQ(dialog.GetWidth(), 151);
    EXPECT_EQ(dialog.GetHeight(), 100);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::GetCursor(), mBefore);
}

TEST_F(PickersTest, DesktopDialogClickOrEscape)
{
    // A click without a move: no size, at the point.
    CDesktopDialog clicked;
    OnDialog(IDD_DESKTOP,
             [](HWND window)
             {
                 EXPECT_TRUE(TestClickAt(window, 30, 40));
                 return IDOK;
             });
    EXPECT_EQ(clicked.DoModal(), IDOK);
    EXPECT_EQ(clicked.GetX(), 30);
    EXPECT_EQ(clicked.GetY(), 40);
    EXPECT_EQ(clicked.GetWidth(), 0);
    EXPECT_EQ(clicked.GetHeight(), 0);

    // Escape in the middle of a drag gives the mouse and the cursor back.
    CDesktopDialog cancelled;
    OnDialog(IDD_DESKTOP,
             [](HWND window)
             {
                 EXPECT_TRUE(TestPressKey(window, VK_ESCAPE));
                 return IDCANCEL;
             });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::GetCursor(), mBefore);
}

TEST_F(PickersTest, WindowPickerReportsTheWindowUnderTheRelease)
{
    std::unique_ptr<CProbePicker> picker = NewPicker();
    EXPECT_TRUE(picker->HasIcon());
    ASSERT_NE(picker->PickerCursor(), nullptr);
    CFrameWnd* target = new CFrameWnd;
    ASSERT_TRUE(target->Create(nullptr, "Target", WS_POPUP | WS_VISIBLE, CRect(400, 300, 560, 420)));
    TestProcessEvents();
    SPickLog log;
    picker->AddListener(&log);

    ASSERT_TRUE(TestDrag(picker->m_hWnd, 20, 20, nullptr, 450, 350));
    ASSERT_EQ(log.pickers.size(), 1u);
    EXPECT_EQ(log.pickers[0], static_cast<CWnd*>(picker.get()));
    EXPECT_EQ(picker->GetWindow(), target->m_hWnd);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::GetCursor(), mBefore);
    RECT none;
    EXPECT_FALSE(picker->Outline(none));
    Grab(mHost->m_hWnd, "window-picker");
    picker->RemoveListener(&log);
    target->DestroyWindow();
}

TEST_F(PickersTest, WindowPickerOutlinesWhatItPointsAtButAMaximisedWindow)
{
    std::unique_ptr<CProbePicker> picker = NewPicker();
    CFrameWnd* target = new CFrameWnd;
    ASSERT_TRUE(target->Create(nullptr, "Target", WS_POPUP | WS_VISIBLE, CRect(400, 300, 560, 420)));
    TestProcessEvents();

    picker->StartTracking();
    EXPECT_EQ(::GetCursor(), picker->PickerCursor());
    EXPECT_EQ(::GetCapture(), picker->m_hWnd);
    // A second start changes nothing: the cursor to give back stays the first one.
    picker->StartTracking();
    CPoint over(450, 350);
    picker->ProcessDrag(over);
    RECT outline{};
    ASSERT_TRUE(picker->Outline(outline));
    EXPECT_TRUE(Same(outline, RECT{400, 300, 560, 420}));

    CFrameWnd* maximised = new CFrameWnd;
    ASSERT_TRUE(maximised->Create(nullptr, "Maximised", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    maximised->ShowWindow(SW_SHOWMAXIMIZED);
    TestProcessEvents();
    ASSERT_TRUE(maximised->IsZoomed());
    CPoint anywhere(700, 500);
    picker->ProcessDrag(anywhere);
    EXPECT_EQ(::GetAncestor(picker->GetWindow(), GA_ROOT), maximised->m_hWnd);
    RECT still{};
    ASSERT_TRUE(picker->Outline(still));
    EXPECT_TRUE(Same(still, outline));

    // Escape stops the drag without a pick.
    SPickLog log;
    picker->AddListener(&log);
    ASSERT_TRUE(TestPressKey(picker->m_hWnd, VK_ESCAPE));
    EXPECT_TRUE(log.pickers.empty());
    EXPECT_FALSE(picker->Outline(still));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::GetCursor(), mBefore);
    picker->RemoveListener(&log);

    // A picker destroyed in the middle of a drag takes the outline away and gives everything back.
    picker->StartTracking();
    picker.reset();
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::GetCursor(), mBefore);
    maximised->DestroyWindow();
    target->DestroyWindow();
}

TEST_F(PickersTest, DesktopDragTakesTheMouseForOneDrag)
{
    CDesktopDrag drag;
    ASSERT_TRUE(drag.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(60, 10, 260, 160), mHost, 6));
    TestProcessEvents();
    drag.StartTracking();
    EXPECT_EQ(::GetCapture(), drag.m_hWnd);
    ASSERT_TRUE(TestDrag(drag.m_hWnd, 10, 10, drag.m_hWnd, 120, 90));
    EXPECT_EQ(::GetCapture(), nullptr);
    // Not tracking any more: a press starts nothing and takes nothing.
    ASSERT_TRUE(TestClickAt(drag.m_hWnd, 20, 20));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(PickersTest, CursorGuardsPutTheCursorBack)
{
    {
        StWaitCursor wait;
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
        {
            StSelectCursor select;
            EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEALL));
            StSelectCursor copy(select);
        }
        // The copy gave back what the original had replaced, as the original does.
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(::GetCursor(), mBefore);
}
} // namespace
