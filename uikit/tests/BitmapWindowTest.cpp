#include "uikit/BitmapWindow.h"

#include "ui/afx/App.h"
#include "ui/afx/Frame.h"
#include "ui/TestHook.h"
#include "ui/WinGdi.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// What the window shows at a point of its client area.
COLORREF Shown(CWnd& window, int x, int y)
{
    HDC dc = ::GetDC(window.GetSafeHwnd());
    COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(window.GetSafeHwnd(), dc);
    return color;
}

void Repaint(CWnd& window)
{
    window.Invalidate(FALSE);
    window.UpdateWindow();
    TestProcessEvents();
}
} // namespace

TEST(BitmapWindowTest, ThePictureIsStretchedToTheClientAreaAndFollowsItsSize)
{
    CWinApp app;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Pictures", WS_OVERLAPPEDWINDOW));
    frame->ShowWindow(SW_SHOW);
    CBitmapWindow window;
    ASSERT_TRUE(window.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 74, 42), frame, 100));
    // The quadrants: red, green / blue, white.
    window.Load((std::string(FELDANA_TEST_PICTURES) + "/quadrants.bmp").c_str());
    Repaint(window);
    EXPECT_EQ(Shown(window, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(Shown(window, 61, 2), RGB(0, 255, 0));
    EXPECT_EQ(Shown(window, 2, 29), RGB(0, 0, 255));
    EXPECT_EQ(Shown(window, 61, 29), RGB(255, 255, 255));

    // Taller and narrower: the same picture, scaled again.
    window.MoveWindow(10, 10, 20, 80);
    Repaint(window);
    EXPECT_EQ(Shown(window, 18, 2), RGB(0, 255, 0));
    EXPECT_EQ(Shown(window, 2, 77), RGB(0, 0, 255));

    // A path without a picture draws nothing over what was there.
    window.Load("/nonexistent/picture.png");
    Repaint(window);
    EXPECT_EQ(Shown(window, 18, 2), RGB(0, 255, 0));

    window.DestroyWindow();
    frame->DestroyWindow();
}
