/*
 * Checks rectangle, point and size arithmetic: intersection and union, normalising, hit tests,
 * resizing and moving, and unpacking points from message arguments. The geometry test changes one
 * rectangle step by step, so each expected value builds on the one before.
 */
#include "ui/afx/Rect.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

TEST(AfxRect, SetOperationsFollowWindows)
{
    CRect a(0, 0, 10, 10), b(5, 5, 20, 8), far(30, 30, 40, 40), empty(3, 3, 3, 9);
    CRect r;
    // The larger left and top and the smaller right and bottom win: right is min(10, 20) = 10,
    // bottom is min(10, 8) = 8.
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    EXPECT_EQ(r, CRect(5, 5, 10, 8));
    // No overlap: an all-zero rectangle and FALSE.
    r = CRect(1, 2, 3, 4);
    EXPECT_FALSE(r.IntersectRect(&a, &far));
    EXPECT_TRUE(r.IsRectNull());
    EXPECT_TRUE(r.UnionRect(&a, &far));
    EXPECT_EQ(r, CRect(0, 0, 40, 40));
    // An empty rectangle adds nothing to a union.
    EXPECT_TRUE(r.UnionRect(&empty, &b));
    EXPECT_EQ(r, b);
    EXPECT_FALSE(r.UnionRect(&empty, &empty));
    EXPECT_TRUE(r.IsRectNull());
    EXPECT_EQ(a & b, CRect(5, 5, 10, 8));
    EXPECT_EQ(a | far, CRect(0, 0, 40, 40));
}

TEST(AfxRect, GeometryAndCorners)
{
    // Left exceeds right and top exceeds bottom, so this counts as empty until NormalizeRect swaps
    // the sides.
    CRect r(10, 20, 4, 2);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(4, 2, 10, 20));
    EXPECT_EQ(r.Width(), 6);
    EXPECT_EQ(r.Height(), 18);
    EXPECT_EQ(r.CenterPoint(), CPoint(7, 11));
    // Right and bottom are outside.
    EXPECT_TRUE(r.PtInRect(CPoint(4, 2)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(5, 20)));
    // The corners write through to the rectangle.
    r.TopLeft() = CPoint(0, 0);
    r.BottomRight().Offset(1, 1);
    EXPECT_EQ(r, CRect(0, 0, 11, 21));
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(-1, -2, 12, 23));
    // Each side moves inwards by its own amount: -1+1, -2+2, 12-3, 23-4.
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(0, 0, 9, 19));
    r.OffsetRect(CPoint(5, -5));
    EXPECT_EQ(r, CRect(5, -5, 14, 14));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 9, 19));
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
}

TEST(AfxRect, PointsFromMessageArgumentsAreSigned)
{
    // The low word holds -5 as 65531, so it must be sign-extended when unpacked.
    CPoint point(MAKELPARAM(static_cast<WORD>(-5), 300));
    EXPECT_EQ(point, CPoint(-5, 300));
    EXPECT_EQ(CPoint(7, 9) - CPoint(2, 3), CSize(5, 6));
    EXPECT_EQ(CPoint(1, 1) + CSize(2, 3), CPoint(3, 4));
    EXPECT_EQ(-CSize(2, -3), CSize(-2, 3));
}
