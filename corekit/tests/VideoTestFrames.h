#pragma once

// Small helpers for the video tests: where a sample of a frame lives, and frames filled with known
// values, written independently of the scalers' own geometry code.

#include "corekit/ColorFormat.h"
#include "corekit/ColorSpace.h"
#include "corekit/VideoConverter.h"

#include <cstring>
#include <vector>

namespace videotest
{
typedef std::vector<unsigned char> Frame;

inline Frame MakeFrame(EColorFormat format, int width, int height, unsigned char fill)
{
    return Frame(CVideoConverter::GetBufferSize(format, width, height), fill);
}

// Bytes that differ from position to position.
inline Frame Noise(size_t size, unsigned seed)
{
    Frame f(size);
    unsigned x = seed * 2654435761u + 12345u;
    for (auto& b : f)
    {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return f;
}

inline int LineBytes(EColorFormat format, int width)
{
    return UColorSpace::GetLineSize(format, static_cast<unsigned short>(width));
}

// Byte offset of Y, U or V (component 0, 1, 2) of pixel (x, y) of a top-down YUV frame.
inline size_t YuvOffset(EColorFormat format, int w, int h, int x, int y, int component)
{
    const size_t wh = static_cast<size_t>(w) * h;
    switch (format)
    {
        case ColorAyuv:
            return (static_cast<size_t>(y) * w + x) * 4 + 1 + component;
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
        {
            const size_t pair = static_cast<size_t>(y) * w * 2 + (x / 2) * 4;
            static const int uyvy[3] = {1, 0, 2}, yuy2[3] = {0, 1, 3}, yvyu[3] = {0, 3, 1};
            const int* o = format == ColorUyvy ? uyvy : format == ColorYuy2 ? yuy2 : yvyu;
            return pair + o[component] + (component == 0 ? 2 * (x % 2) : 0);
        }
        case ColorIyuv:
        case ColorYv12:
        case ColorYvu9:
        {
            if (component == 0)
                return static_cast<size_t>(y) * w + x;
            const int s = format == ColorYvu9 ? 4 : 2;
            const bool u = component == 1;
            size_t plane;
            if (format == ColorIyuv)
                plane = u ? wh : wh * 5 / 4;
            else if (format == ColorYv12)
                plane = u ? wh * 5 / 4 : wh;
            else
                plane = u ? wh * 17 / 16 : wh;
            return plane + static_cast<size_t>(y / s) * (w / s) + x / s;
        }
        default: // ColorLuminance
            return static_cast<size_t>(y) * w + x;
    }
}

// Byte offsets of red, green, blue of pixel (x, y) counted from the top of the picture.
inline void RgbOffsets(EColorFormat format, int w, int h, int x, int y, bool topDown, size_t (&o)[3])
{
    const int row = topDown ? y : h - 1 - y;
    const size_t base = static_cast<size_t>(row) * LineBytes(format, w) +
                        static_cast<size_t>(x) * UColorSpace::GetPixelSize(format);
    switch (format)
    {
        case ColorRgbx32:
            o[0] = base, o[1] = base + 1, o[2] = base + 2;
            break;
        case ColorXbgr32:
            o[0] = base + 3, o[1] = base + 2, o[2] = base + 1;
            break;
        default:
            o[0] = base + 2, o[1] = base + 1, o[2] = base;
            break;
    }
}

inline bool IsYuvReadable(EColorFormat f)
{
    return f == ColorAyuv || f == ColorUyvy || f == ColorYuy2 || f == ColorYvyu || f == ColorIyuv ||
           f == ColorYv12 || f == ColorYvu9 || f == ColorLuminance;
}

inline unsigned short Word(const Frame& f, size_t offset)
{
    unsigned short v;
    std::memcpy(&v, &f[offset], 2);
    return v;
}

inline void SetWord(Frame& f, size_t offset, unsigned short v)
{
    std::memcpy(&f[offset], &v, 2);
}
} // namespace videotest
