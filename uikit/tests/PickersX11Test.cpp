// The pickers on an X11 screen (the test runs under xvfb-run), over a window of another program that the
// test opens: the window picker reports it, the desktop dialog shows the frozen screen and gives the
// region dragged, and neither leaves its outline on the screen.

#include "uikit/DesktopDialog.h"
#include "uikit/Resource.h"
#include "uikit/WindowPicker.h"

#include "uikit/tests/WindowTest.h"

#include "corekit/Listener.h"
#include "ui/afx/Frame.h"
#include "ui/testing/ScreenPixels.h"
#include "ui/testing/X11TestWindow.h"
#include "ui/WinGdi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace windowtest;

namespace
{
const COLORREF kPaint = RGB(30, 160, 90);

class PickersX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveX11Display())
            GTEST_SKIP() << "no X11 display";
        ClearPromptResponder();
        mOther = std::make_unique<CX11TestWindow>(600, 400, 200, 150);
        ASSERT_TRUE(mOther->IsOpen());
        mOther->Paint([](int, int) { return kPaint; });
        mClean = ScreenPixels(590, 390, 220, 170);
    }
    void TearDown() override { ClearPromptResponder(); }

    std::unique_ptr<CX11TestWindow> mOther;
    std::vector<COLORREF> mClean;
};
} // namespace

TEST_F(PickersX11, WindowPickerReportsAnotherProgramsWindow)
{
    CFrameWnd* host = new CFrameWnd;
    ASSERT_TRUE(host->Create(nullptr, "Pickers", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 120)));
    CWindowPicker picker;
    ASSERT_TRUE(picker.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), host, 5));
    TestProcessEvents();
    struct SPicks : CListener
    {
        int count = 0;
        bool ListenToMessage(LONG msg, const void* a, const void* b) override
        {
            count += msg == MessageWindowPicked;
            return CListener::ListenToMessage(msg, a, b);
        }
    } picks;
    picker.AddListener(&picks);

    ASSERT_TRUE(TestDrag(picker.m_hWnd, 20, 20, nullptr, 700, 470));
    EXPECT_EQ(picks.count, 1);
    HWND picked = picker.GetWindow();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked, ::WindowFromPoint(POINT{700, 470}));
    RECT rect{};
    ASSERT_TRUE(::GetWindowRect(picked, &rect));
    EXPECT_EQ(rect.left, 600);
    EXPECT_EQ(rect.top, 400);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 550);
    // The outline went with the drag.
    EXPECT_EQ(ScreenPixels(590, 390, 220, 170), mClean);
    picker.RemoveListener(&picks);
    picker.DestroyWindow();
    host->DestroyWindow();
}

TEST_F(PickersX11, DesktopDialogShowsTheScreenAndGivesTheRegion)
{
    CDesktopDialog dialog;
    OnDialog(IDD_DESKTOP,
             [&](HWND window)
             {
                 TestProcessEvents(20);
                 // The frozen screen: the other program's window where it stands.
                 HDC dc = ::GetDC(window);
                 EXPECT_EQ(::GetPixel(dc, 700, 470), kPaint);
                 EXPECT_EQ(::GetPixel(dc, 601, 401), kPaint);
                 ::ReleaseDC(window, dc);
                 EXPECT_TRUE(TestDrag(window, 620, 410, window, 760, 520));
                 return IDOK;
             });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetX(), 620);
    EXPECT_EQ(dialog.GetY(), 410);
    EXPECT_EQ(dialog.GetWidth(), 141);
    EXPECT_EQ(dialog.GetHeight(), 110);
    EXPECT_EQ(ScreenPixels(590, 390, 220, 170), mClean);
}
