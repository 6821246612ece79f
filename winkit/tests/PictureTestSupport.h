#pragma once

// What the picture tests of winkit share: the committed test pictures and reading pixels of bitmaps.

#include "ui/WinGdi.h"

#include <string>

// A picture of the test data: the 32 by 32 "quadrants.*" pictures are red top left, green top right,
// blue bottom left and white bottom right.
inline std::string TestPicture(const char* name)
{
    return std::string(FELDANA_TEST_PICTURES) + "/" + name;
}

// The colour of a pixel of a bitmap that is not selected anywhere.
inline COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF color = old ? GetPixel(dc, x, y) : CLR_INVALID;
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

// The colour of a pixel of 32-bit bits (blue, green, red, unused) stored bottom line first or top first.
inline COLORREF PixelOf(const unsigned char* bits, int width, int height, bool bottomUp, int x, int y)
{
    const unsigned char* p = bits + (size_t)(bottomUp ? height - 1 - y : y) * width * 4 + (size_t)x * 4;
    return RGB(p[2], p[1], p[0]);
}

inline bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}
