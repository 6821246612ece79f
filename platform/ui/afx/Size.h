/*
 * Adds construction, comparison and arithmetic to the plain SIZE without adding fields, treating
 * cx and cy separately. Compound operators change the size in place; the others return a new one.
 */
#pragma once

// CSize: a SIZE with arithmetic.

#include "win32/Types.h"

// Point.h includes this header, so it cannot be included here in turn; a CPoint reaches the POINT
// constructor through its base class.
class CPoint;

class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(SIZE size) : SIZE(size) {}
    CSize(POINT point) : SIZE{point.x, point.y} {}
    // Low word cx, high word cy, as packed in a message argument.
    explicit CSize(DWORD packed)
        : SIZE{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))}
    {
    }

    bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(SIZE other) const { return !(*this == other); }
    void operator+=(SIZE other)
    {
        cx += other.cx;
        cy += other.cy;
    }
    void operator-=(SIZE other)
    {
        cx -= other.cx;
        cy -= other.cy;
    }
    void SetSize(int x, int y)
    {
        cx = x;
        cy = y;
    }
    CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    // Components may be negative, as the difference of two points also is a CSize.
    CSize operator-() const { return CSize(-cx, -cy); }
};
