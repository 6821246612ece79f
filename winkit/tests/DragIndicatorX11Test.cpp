// The drag indicator on an X11 screen (the test runs under xvfb-run): its rectangle shows inverted on
// the screen over another program's window, once, until it is undrawn.

#include "winkit/DragIndicator.h"

#include "ui/testing/ScreenPixels.h"
#include "ui/testing/X11TestWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const COLORREF kPaint = RGB(10, 20, 30);
const COLORREF kInverted = RGB(245, 235, 225);

class DragIndicatorX11 : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveX11Display())
            GTEST_SKIP() << "no X11 display";
        window = std::make_unique<CX11TestWindow>(0, 0, 300, 300);
        ASSERT_TRUE(window->IsOpen());
        window->Paint([](int, int) { return kPaint; });
        clean = ScreenPixels(0, 0, 300, 300);
    }

    // Which of the frame's dots of the rectangle are inverted, and that nothing else is.
    bool Shows(RECT r)
    {
        std::vector<COLORREF> now = ScreenPixels(0, 0, 300, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
            {
                const bool onFrame = x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
                                     (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
                if (now[size_t(y * 300 + x)] != (onFrame && (x + y) % 2 == 0 ? kInverted : kPaint))
                    return false;
            }
        return true;
    }
    bool Clean() { return ScreenPixels(0, 0, 300, 300) == clean; }

    std::unique_ptr<CX11TestWindow> window;
    std::vector<COLORREF> clean;
};
} // namespace

TEST_F(DragIndicatorX11, DraggedRectangleShowsOnceAndUndrawsItself)
{
    CDragIndicator indicator(nullptr);
    indicator.Undraw(); // nothing drawn: nothing happens
    indicator.Drag(100, 100);
    EXPECT_TRUE(Clean()); // the anchor alone draws nothing
    indicator.Drag(50, 200);
    EXPECT_TRUE(Shows(RECT{50, 100, 100, 200}));
    indicator.Draw(); // shown already: not again
    EXPECT_TRUE(Shows(RECT{50, 100, 100, 200}));
    indicator.Drag(150, 150);
    EXPECT_TRUE(Shows(RECT{100, 100, 150, 150}));
    indicator.Undraw();
    EXPECT_TRUE(Clean());
    indicator.Undraw();
    EXPECT_TRUE(Clean());
}

TEST_F(DragIndicatorX11, MoveShowsAtOnceAndDeletingDoesNotErase)
{
    {
        CDragIndicator indicator(nullptr);
        indicator.Move(20, 30, 120, 90);
        EXPECT_TRUE(Shows(RECT{20, 30, 120, 90}));
        indicator.Move(40, 40, 80, 80);
        EXPECT_TRUE(Shows(RECT{40, 40, 80, 80}));
    }
    // The owner undraws before it deletes; a deleted indicator leaves its rectangle.
    EXPECT_TRUE(Shows(RECT{40, 40, 80, 80}));
    CDragIndicator eraser(nullptr);
    eraser.Move(40, 40, 80, 80);
    EXPECT_TRUE(Clean());
}
