#pragma once

// Drawing primitives shared by the GDI sources: raster operations over rectangles, pen lines and
// shapes rasterised as masks. Internal to the ui library.

#include "ui/gdi/GdiObjects.h"

class QPainterPath;
class QPen;

namespace gdi
{

// A brush resolved to pixel values of one surface (a monochrome pattern takes the context's colours).
struct SBrushPixels
{
    SBrushPixels(const SDc* dc, HBRUSH brush, const SSurface& target);
    bool valid = false;
    bool patterned = false;
    uint32_t solid = 0;
    uint32_t pattern[64] = {};
    // The pattern is aligned to the surface's origin.
    uint32_t At(int x, int y) const { return patterned ? pattern[(y & 7) * 8 + (x & 7)] : solid; }
};

// The ternary raster operation over a rectangle of the context's surface, clipped; the source (when
// given) is read from (srcX, srcY) of the other context.
void RopRect(const SDc* dc, RECT rect, DWORD rop, const SBrushPixels* brush, const SDc* source, int srcX,
             int srcY);
// One pixel through the context's binary raster operation, when inside the clip.
void Rop2Pixel(const SDc* dc, const SSurface& surface, const RECT& clip, int x, int y, uint32_t pen);
// A line in the context's pen, through its binary raster operation.
void Line(const SDc* dc, int x0, int y0, int x1, int y1, bool lastPixel);
// Fills (or, with a pen, strokes) a path without anti-aliasing, pixel centres inside, in one pixel value
// or a brush, through the context's binary raster operation.
void FillMask(const SDc* dc, const QPainterPath& path, uint32_t pixel, const QPen* stroke,
              const SBrushPixels* brush = nullptr);
// The colour of a system colour index (COLOR_*).
COLORREF SystemColor(int index);
// A surface over caller-owned DIB bits described by a header; false for layouts GDI does not draw.
bool SurfaceOfBits(const BITMAPINFO* info, const void* bits, SSurface* surface);

} // namespace gdi
