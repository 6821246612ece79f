#pragma once

// Offscreen graphics worlds: a pixel buffer of a chosen pixel format that a movie draws its frames into
// (SetMovieGWorld). Rows run top line first; each row starts at a multiple of 16 bytes, so the row bytes
// of a world can be larger than width x bytes per pixel. A new world is black.

#include "quicktime/MacTypes.h"

typedef struct OpaqueGrafPort* CGrafPtr;
typedef CGrafPtr GWorldPtr;
typedef struct PixMap** PixMapHandle;
typedef struct OpaqueGDevice** GDHandle;
typedef struct OpaqueColorTable** CTabHandle;
typedef UInt32 GWorldFlags;
typedef short QDErr;

// The pixel formats a world can have. Multi-byte pixels are stored in the byte order their names give:
// 'L555' and 'L565' little-endian 16-bit RGB, '24BG' blue-green-red, 'BGRA', 'RGBA' and 'ABGR' 32-bit
// in that byte order (alpha opaque), 'UYVY', 'yuvs' (Y0 U Y1 V) and 'YVYU' 4:2:2 YCbCr with video levels.
constexpr OSType k16LE555PixelFormat = FOUR_CHAR_CODE("L555");
constexpr OSType k16LE565PixelFormat = FOUR_CHAR_CODE("L565");
constexpr OSType k24BGRPixelFormat = FOUR_CHAR_CODE("24BG");
constexpr OSType k32BGRAPixelFormat = FOUR_CHAR_CODE("BGRA");
constexpr OSType k32RGBAPixelFormat = FOUR_CHAR_CODE("RGBA");
constexpr OSType k32ABGRPixelFormat = FOUR_CHAR_CODE("ABGR");
constexpr OSType kUYVY422PixelFormat = FOUR_CHAR_CODE("UYVY");
constexpr OSType kYUVSPixelFormat = FOUR_CHAR_CODE("yuvs");
constexpr OSType kYVYU422PixelFormat = FOUR_CHAR_CODE("YVYU");

extern "C"
{
    // A world of boundsRect's size (left and top need not be 0). cTable, aGDevice and flags are not used.
    // cDepthErr for a pixel format not listed above, paramErr for an empty or missing rectangle.
    QDErr QTNewGWorld(GWorldPtr* offscreenGWorld, OSType pixelFormat, const Rect* boundsRect,
                      CTabHandle cTable, GDHandle aGDevice, GWorldFlags flags);
    // A movie that still draws into the world keeps its pixels alive until it is given another world.
    void DisposeGWorld(GWorldPtr offscreenGWorld);
    PixMapHandle GetGWorldPixMap(GWorldPtr offscreenGWorld);
    // Pixels are never purged: true for a valid pixel map.
    Boolean LockPixels(PixMapHandle pm);
    void UnlockPixels(PixMapHandle pm);
    Ptr GetPixBaseAddr(PixMapHandle pm);
    SInt32 QTGetPixMapHandleRowBytes(PixMapHandle pm);
}
