/*
 * Adds construction, comparison and arithmetic to the plain POINT without adding fields. Compound
 * operators move the point in place through Offset, while the binary ones return new values.
 * Adding a size or a point gives a point, but subtracting a point gives a size.
 */
#pragma once

// CPoint: a POINT with arithmetic.

#include "ui/afx/Size.h"
#include "win32/Types.h"

class CPoint : public POINT
{
public:
    // A plain POINT declared without an initialiser has indeterminate coordinates; this one starts
    // at the origin.
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT point) : POINT(point) {}
    CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // Low word x, high word y (signed), as a mouse message packs them in lParam.
    explicit CPoint(LPARAM packed)
        : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))}
    {
    }

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }
    void SetPoint(int x0, int y0)
    {
        x = x0;
        y = y0;
    }

    bool operator==(POINT other) const { return x == other.x && y == other.y; }
    bool operator!=(POINT other) const { return !(*this == other); }
    // The compound operators return nothing, so they cannot be chained.
    void operator+=(SIZE size) { Offset(size); }
    // (5, 5) -= (2, 1) calls Offset(-2, -1) and leaves (3, 4).
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) { Offset(point); }
    void operator-=(POINT point) { Offset(-point.x, -point.y); }
    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size.
    CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};
