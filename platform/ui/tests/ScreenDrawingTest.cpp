// Without a display the screen cannot be drawn on: the drawing fails.

#include "ui/WinGdi.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ScreenDrawing, WithoutADisplayAFocusFrameFails)
{
    unsetenv("DISPLAY");
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    const RECT frame{10, 10, 50, 40};
    EXPECT_FALSE(DrawFocusRect(display, &frame));
    DeleteDC(display);
}
