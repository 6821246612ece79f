#pragma once

#include "win32/Types.h"

// Pixel formats as every video routine of the system names them. RGB frames are stored bottom line
// first unless their height is given as negative; YUV frames are always stored top line first.
enum EColorFormat : LONG
{
    ColorNone = 0,
    ColorRgb555 = 101, // 16 bits: bit 15 unused, red 14-10, green 9-5, blue 4-0
    ColorRgb565 = 102, // 16 bits: red 15-11, green 10-5, blue 4-0
    ColorRgb24 = 103,  // blue, green, red; lines padded to a multiple of 4 bytes
    ColorRgbx32 = 104, // red, green, blue, unused; accepted as input, produced by nothing
    ColorXbgr32 = 105, // unused, blue, green, red; accepted as input, produced by nothing
    ColorRgba32 = 106, // blue, green, red, alpha
    ColorRgb32 = 107,  // blue, green, red, unused
    ColorAyuv = 200,   // packed 4:4:4: alpha, Y, U, V
    ColorUyvy = 201,   // packed 4:2:2: U, Y0, V, Y1
    ColorY411 = 202,   // packed 4:1:1
    ColorY211 = 203,
    ColorYuy2 = 204,      // packed 4:2:2: Y0, U, Y1, V
    ColorYvyu = 205,      // packed 4:2:2: Y0, V, Y1, U
    ColorIf09 = 206,      // planar 9-bit with difference bits
    ColorIyuv = 207,      // planar 4:2:0: Y, U, V
    ColorYv12 = 208,      // planar 4:2:0: Y, V, U
    ColorYvu9 = 209,      // planar: Y, then V and U a quarter of the width and height
    ColorLuminance = 1000 // a single 8-bit luminance plane, used inside the scaler family
};

// 101 to 107 are RGB; every other value, none included, is of the YUV class.
inline bool IsRgbColor(EColorFormat format)
{
    return format >= ColorRgb555 && format <= ColorRgb32;
}
inline bool IsRgb16Color(EColorFormat format)
{
    return format == ColorRgb555 || format == ColorRgb565;
}
