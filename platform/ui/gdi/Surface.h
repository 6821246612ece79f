#pragma once

// A pixel surface in one of the layouts GDI draws on (16-bit 5-5-5 or 5-6-5, 24-bit, 32-bit; rows top
// first or bottom first) and the pixel-exact operations on it: ternary raster operations over rectangles,
// binary raster operations on single pixels, and colour conversion. Internal to the ui library.

#include "win32/Types.h"

#include <cstdint>

namespace gdi
{

struct SSurface
{
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;          // bytes per row, always positive
    int bitsPerPixel = 32;   // 16, 24 or 32
    bool bottomUp = false;   // the first row in memory is the bottom line
    bool green6 = false;     // 16-bit 5-6-5 rather than 5-5-5
    bool monochrome = false; // a one-bit bitmap kept as black and white 32-bit pixels
    uint32_t setBits = 0;    // bits forced on in every written pixel (0xFF000000 keeps Qt's images opaque)

    bool IsValid() const { return bits != nullptr && width > 0 && height > 0; }
    uint8_t* Row(int y) const { return bits + (ptrdiff_t)(bottomUp ? height - 1 - y : y) * stride; }
    uint32_t Read(int x, int y) const;
    void Write(int x, int y, uint32_t pixel) const;
    uint32_t PixelFromColor(COLORREF color) const;
    COLORREF ColorFromPixel(uint32_t pixel) const;
    uint32_t PixelMask() const;
};

// Applies a ternary raster operation code (the middle byte of SRCCOPY and the others) bit by bit.
uint32_t ApplyRop3(uint32_t rop, uint32_t pattern, uint32_t source, uint32_t dest);
// Applies a binary raster operation (R2_*) bit by bit.
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dest);
// Whether the operation reads the source or the pattern.
bool Rop3UsesSource(uint32_t rop);
bool Rop3UsesPattern(uint32_t rop);

// Row stride of a DIB: rows padded to 4 bytes.
inline int DibStride(int width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

} // namespace gdi
