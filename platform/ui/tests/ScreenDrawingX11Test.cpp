// Focus frames drawn on the screen's context show on the X11 screen itself (the test runs under
// xvfb-run), over another program's window, and a second drawing takes them away.

#include "ui/testing/ScreenPixels.h"
#include "ui/testing/X11TestWindow.h"
#include "ui/WinGdi.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const COLORREF kPaint = RGB(200, 100, 50);
const COLORREF kInverted = RGB(55, 155, 205);

} // namespace

TEST(ScreenDrawingX11, FocusFramesInvertTheScreenAndUndoThemselves)
{
    if (!HaveX11Display())
        GTEST_SKIP() << "no X11 display";
    CX11TestWindow window(100, 100, 60, 40);
    ASSERT_TRUE(window.IsOpen());
    window.Paint([](int, int) { return kPaint; });
    const std::vector<COLORREF> before = ScreenPixels(100, 100, 60, 40);

    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    const RECT frame{110, 105, 130, 125}; // 20 by 20, inside the window
    ASSERT_TRUE(DrawFocusRect(display, &frame));
    std::vector<COLORREF> drawn = ScreenPixels(100, 100, 60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
        {
            const int sx = x + 100, sy = y + 100;
            const bool onFrame =
                sx >= frame.left && sx < frame.right && sy >= frame.top && sy < frame.bottom &&
                (sx == frame.left || sx == frame.right - 1 || sy == frame.top || sy == frame.bottom - 1);
            const bool dot = onFrame && (sx + sy) % 2 == 0;
            ASSERT_EQ(drawn[size_t(y * 60 + x)], dot ? kInverted : kPaint) << sx << "," << sy;
        }

    // The same drawing again restores every pixel.
    ASSERT_TRUE(DrawFocusRect(display, &frame));
    EXPECT_EQ(ScreenPixels(100, 100, 60, 40), before);

    // An empty rectangle draws nothing.
    const RECT empty{120, 110, 120, 130};
    EXPECT_TRUE(DrawFocusRect(display, &empty));
    EXPECT_EQ(ScreenPixels(100, 100, 60, 40), before);
    DeleteDC(display);
}
