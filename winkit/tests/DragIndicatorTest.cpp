#include "winkit/DragIndicator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct SRect
{
    LONG left, top, right, bottom;
    bool operator==(const SRect&) const = default;
};
SRect Of(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}
} // namespace

// Without a display nothing shows; the corners are kept all the same.
TEST(DragIndicator, TheRectangleLiesBetweenTheCorners)
{
    unsetenv("DISPLAY");
    CDragIndicator indicator(nullptr);
    RECT rect{};
    EXPECT_FALSE(indicator.GetDrawRect(rect));
    indicator.Undraw();
    indicator.Draw();
    EXPECT_FALSE(indicator.GetDrawRect(rect));

    indicator.Drag(100, 100);
    ASSERT_TRUE(indicator.GetDrawRect(rect));
    EXPECT_EQ(Of(rect), (SRect{0, 0, 100, 100})); // the other corner is still where it started
    indicator.Drag(50, 200);
    ASSERT_TRUE(indicator.GetDrawRect(rect));
    EXPECT_EQ(Of(rect), (SRect{50, 100, 100, 200}));

    // Signed 16-bit corners, in any order.
    indicator.Move(-5, 10, 3, -20);
    ASSERT_TRUE(indicator.GetDrawRect(rect));
    EXPECT_EQ(Of(rect), (SRect{-5, -20, 3, 10}));
    CDragIndicator moved(nullptr);
    moved.Move(30, 40, 10, 20);
    ASSERT_TRUE(moved.GetDrawRect(rect));
    EXPECT_EQ(Of(rect), (SRect{10, 20, 30, 40}));
}
