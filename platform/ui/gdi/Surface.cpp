#include "ui/gdi/Surface.h"

#include <cstring>

namespace gdi
{

uint32_t SSurface::PixelMask() const
{
    switch (bitsPerPixel)
    {
        case 16:
            return green6 ? 0xFFFF : 0x7FFF;
        default:
            return 0xFFFFFF; // the unused byte of 32-bit pixels is never part of a colour
    }
}

uint32_t SSurface::Read(int x, int y) const
{
    const uint8_t* p = Row(y);
    switch (bitsPerPixel)
    {
        case 16:
        {
            uint16_t v;
            std::memcpy(&v, p + x * 2, 2);
            return v;
        }
        case 24:
            p += x * 3;
            return p[0] | (p[1] << 8) | (p[2] << 16);
        default:
        {
            uint32_t v;
            std::memcpy(&v, p + x * 4, 4);
            return v;
        }
    }
}

void SSurface::Write(int x, int y, uint32_t pixel) const
{
    uint8_t* p = Row(y);
    switch (bitsPerPixel)
    {
        case 16:
        {
            uint16_t v = (uint16_t)pixel;
            std::memcpy(p + x * 2, &v, 2);
            break;
        }
        case 24:
            p += x * 3;
            p[0] = (uint8_t)pixel;
            p[1] = (uint8_t)(pixel >> 8);
            p[2] = (uint8_t)(pixel >> 16);
            break;
        default:
        {
            uint32_t v = (pixel & 0xFFFFFF) | setBits;
            std::memcpy(p + x * 4, &v, 4);
            break;
        }
    }
}

uint32_t SSurface::PixelFromColor(COLORREF color) const
{
    uint32_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (monochrome)
        return (r + g + b) / 3 >= 128 ? 0xFFFFFF : 0;
    if (bitsPerPixel == 16)
        return green6 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                      : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    return (r << 16) | (g << 8) | b;
}

COLORREF SSurface::ColorFromPixel(uint32_t pixel) const
{
    uint32_t r, g, b;
    if (bitsPerPixel == 16)
    {
        // Widen each channel by repeating its top bits, so white stays white.
        if (green6)
        {
            r = (pixel >> 11) & 31;
            g = (pixel >> 5) & 63;
            b = pixel & 31;
            return RGB((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
        }
        r = (pixel >> 10) & 31;
        g = (pixel >> 5) & 31;
        b = pixel & 31;
        return RGB((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
    }
    r = (pixel >> 16) & 0xFF;
    g = (pixel >> 8) & 0xFF;
    b = pixel & 0xFF;
    return RGB(r, g, b);
}

uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t index = (rop >> 16) & 0xFF;
    switch (index)
    {
        case 0x00:
            return 0;
        case 0xFF:
            return 0xFFFFFFFF;
        case 0xCC:
            return s;
        case 0xF0:
            return p;
        case 0x55:
            return ~d;
        case 0x66:
            return s ^ d;
        case 0x5A:
            return p ^ d;
        case 0x88:
            return s & d;
        case 0xEE:
            return s | d;
        case 0xAA:
            return d;
        default:
            break;
    }
    // Bit k of the index is the result for pattern bit (k & 4), source bit (k & 2), destination bit (k & 1).
    uint32_t result = 0;
    for (int k = 0; k < 8; ++k)
    {
        if (!(index & (1u << k)))
            continue;
        result |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return result;
}

bool Rop3UsesSource(uint32_t rop)
{
    uint32_t index = (rop >> 16) & 0xFF;
    return ((index >> 2) & 0x33) != (index & 0x33);
}

bool Rop3UsesPattern(uint32_t rop)
{
    uint32_t index = (rop >> 16) & 0xFF;
    return ((index >> 4) & 0x0F) != (index & 0x0F);
}

uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t d)
{
    if (rop2 < 1 || rop2 > 16)
        rop2 = 13;
    uint32_t table = (uint32_t)(rop2 - 1);
    switch (rop2)
    {
        case 13:
            return pen;
        case 6:
            return ~d;
        case 7:
            return pen ^ d;
        case 11:
            return d;
        default:
            break;
    }
    // Bit k of the table is the result for pen bit (k & 2) and destination bit (k & 1).
    uint32_t result = 0;
    for (int k = 0; k < 4; ++k)
    {
        if (!(table & (1u << k)))
            continue;
        result |= ((k & 2) ? pen : ~pen) & ((k & 1) ? d : ~d);
    }
    return result;
}

} // namespace gdi
