/*
 * Adds geometry to the plain RECT without adding fields, so a CRect can be passed wherever a RECT
 * pointer is wanted. Most changes come down to a few methods: inflating and deflating to the
 * four-sided InflateRect, moving to OffsetRect, and the set operators to IntersectRect and
 * UnionRect. Nothing keeps left below right by itself; a rectangle with crossed sides counts as
 * empty until NormalizeRect swaps them.
 */
#pragma once

// CRect: a RECT with the framework's operations. Right and bottom are exclusive.

#include "ui/afx/Point.h"
#include "ui/afx/Size.h"
#include "win32/Types.h"

#include <algorithm>

class CRect : public RECT
{
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rect) : RECT(rect) {}
    // A null pointer gives (0, 0, 0, 0) instead of being read.
    CRect(LPCRECT rect) : RECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
    CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // The corners are views of the rectangle's own fields, as callers write through them.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(this); }
    // The second pair of fields, right and bottom. This needs CPoint to keep exactly POINT's
    // layout: a field or virtual method added there would break it.
    CPoint& BottomRight() { return *(reinterpret_cast<CPoint*>(this) + 1); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const { return *(reinterpret_cast<const CPoint*>(this) + 1); }
    // Integer division drops the half: (0, 0, 5, 5) has its centre at (2, 2).
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty: no area (width or height not positive). Null: every coordinate 0.
    BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    BOOL PtInRect(POINT point) const
    {
        // In (0, 0, 10, 10) x = 9 is inside and x = 10 is not, so rectangles side by side share no
        // point.
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    BOOL EqualRect(LPCRECT rect) const
    {
        return left == rect->left && top == rect->top && right == rect->right && bottom == rect->bottom;
    }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRect(POINT topLeft, POINT bottomRight)
    {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT rect) { *static_cast<RECT*>(this) = *rect; }

    void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The four fields serve as separate amounts for the sides, not as a rectangle.
    void InflateRect(LPCRECT rect) { InflateRect(rect->left, rect->top, rect->right, rect->bottom); }
    // Positive amounts move the sides outwards: (10, 10, 20, 20) with (2, 3, 2, 3) becomes (8, 7,
    // 22, 23).
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Too large an amount crosses the sides: (0, 0, 10, 10) deflated by 6 is (6, 6, 4, 4), which
    // IsRectEmpty reports as empty.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT rect) { InflateRect(-rect->left, -rect->top, -rect->right, -rect->bottom); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int x, int y)
    {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    void MoveToX(int x)
    {
        // Width() reads left, so right has to be set first or the width would change.
        right = x + Width();
        left = x;
    }
    void MoveToY(int y)
    {
        bottom = y + Height();
        top = y;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

    // (10, 0, 5, 8) becomes (5, 0, 10, 8). Before the swap its Width() is -5 and PtInRect finds no
    // point in it.
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // As IntersectRect and UnionRect of Windows: an empty result is set to (0, 0, 0, 0) and gives FALSE.
    BOOL IntersectRect(LPCRECT a, LPCRECT b)
    {
        // Built in a local because a or b may be this rectangle, as in operator&=. (0, 0, 10, 10)
        // with (5, 5, 20, 20) gives (5, 5, 10, 10).
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        // Rectangles that merely touch end here: right 10 against left 10 leaves no width.
        if (r.IsRectEmpty())
        {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }
    BOOL UnionRect(LPCRECT a, LPCRECT b)
    {
        // Copies, as a or b may be this rectangle; a null pointer becomes an empty one.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty() && rb.IsRectEmpty())
        {
            SetRectEmpty();
            return FALSE;
        }
        // An empty rectangle adds nothing, so its position must not stretch the result.
        if (ra.IsRectEmpty())
            *this = rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                    std::max(ra.bottom, rb.bottom));
        return TRUE;
    }

    bool operator==(const RECT& rect) const { return EqualRect(&rect); }
    bool operator!=(const RECT& rect) const { return !EqualRect(&rect); }
    void operator+=(POINT point) { OffsetRect(point); }
    void operator+=(SIZE size) { OffsetRect(size); }
    void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator&=(const RECT& rect) { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) { UnionRect(this, &rect); }
    CRect operator+(POINT point) const
    {
        CRect r(*this);
        r.OffsetRect(point);
        return r;
    }
    CRect operator-(POINT point) const
    {
        CRect r(*this);
        r.OffsetRect(-point.x, -point.y);
        return r;
    }
    CRect operator&(const RECT& rect) const
    {
        CRect r;
        // The flag is dropped; without overlap the caller gets (0, 0, 0, 0).
        r.IntersectRect(this, &rect);
        return r;
    }
    CRect operator|(const RECT& rect) const
    {
        CRect r;
        r.UnionRect(this, &rect);
        return r;
    }
};
