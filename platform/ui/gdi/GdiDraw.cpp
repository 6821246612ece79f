#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "ui/gdi/GdiDraw.h"
#include "ui/gdi/GdiObjects.h"
#include "ui/screen/Screen.h"
#include "ui/screen/ScreenDrawing.h"
#include "win32/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace gdi
{

namespace
{

bool Intersect(RECT& r, const RECT& with)
{
    r.left = std::max(r.left, with.left);
    r.top = std::max(r.top, with.top);
    r.right = std::min(r.right, with.right);
    r.bottom = std::min(r.bottom, with.bottom);
    return r.left < r.right && r.top < r.bottom;
}

// A negative extent counts back from its pixel: the same pixels with the start moved to the far end.
void MakeExtentPositive(int& start, int& extent)
{
    if (extent < 0)
    {
        start += extent + 1;
        extent = -extent;
    }
}

} // namespace

SBrushPixels::SBrushPixels(const SDc* dc, HBRUSH handle, const SSurface& target)
{
    COLORREF color = 0;
    const SBrush* brush = LookupAs<SBrush>(handle, OBJ_BRUSH);
    if (!brush)
    {
        // FillRect also takes a system colour index + 1 in place of a brush.
        auto index = (uintptr_t)handle;
        if (index >= 1 && index <= 31)
        {
            solid = target.PixelFromColor(SystemColor((int)index - 1));
            valid = true;
        }
        return;
    }
    if (brush->style == BS_NULL)
        return;
    valid = true;
    if (brush->style == BS_SOLID || brush->pattern.size() != 64)
    {
        color = brush->color;
        solid = target.PixelFromColor(color);
        return;
    }
    patterned = true;
    for (int i = 0; i < 64; ++i)
    {
        COLORREF c = brush->pattern[i];
        if (brush->monochromePattern)
            c = (c & 0xFFFFFF) ? dc->bkColor : dc->textColor;
        pattern[i] = target.PixelFromColor(c);
    }
}

void RopRect(const SDc* dc, RECT r, DWORD rop, const SBrushPixels* brush, const SDc* srcDc, int srcX,
             int srcY)
{
    SSurface dst = dc->Surface();
    // The source follows the unclipped corner.
    srcX -= r.left;
    srcY -= r.top;
    if (!dst.IsValid() || !Intersect(r, dc->ClipRect()))
        return;
    srcX += r.left;
    srcY += r.top;
    SSurface src;
    bool convert = false;
    if (srcDc)
    {
        src = srcDc->Surface();
        convert = src.bitsPerPixel != dst.bitsPerPixel || src.green6 != dst.green6 || src.monochrome;
    }
    uint32_t mask = dst.PixelMask();
    if (srcDc && !convert && (rop == SRCCOPY))
    {
        // Plain copies between equal layouts (frames, captures) go row by row.
        int x0 = std::max<int>(r.left, r.left - srcX), x1 = std::min<int>(r.right, r.left - srcX + src.width);
        for (int y = r.top; y < r.bottom && x0 < x1; ++y)
        {
            int sy = y - r.top + srcY;
            if (sy < 0 || sy >= src.height)
                continue;
            const uint8_t* from = src.Row(sy) + (size_t)(x0 - r.left + srcX) * (src.bitsPerPixel / 8);
            uint8_t* to = dst.Row(y) + (size_t)x0 * (dst.bitsPerPixel / 8);
            if (dst.bitsPerPixel == 32)
            {
                for (int x = 0; x < x1 - x0; ++x)
                {
                    uint32_t v;
                    std::memcpy(&v, from + x * 4, 4);
                    v = (v & 0xFFFFFF) | dst.setBits;
                    std::memcpy(to + x * 4, &v, 4);
                }
            }
            else if (dst.bitsPerPixel == 16 && !dst.green6)
            {
                for (int x = 0; x < x1 - x0; ++x)
                {
                    uint16_t v;
                    std::memcpy(&v, from + x * 2, 2);
                    v &= 0x7FFF;
                    std::memcpy(to + x * 2, &v, 2);
                }
            }
            else
                std::memmove(to, from, (size_t)(x1 - x0) * (dst.bitsPerPixel / 8));
        }
        return;
    }
    uint32_t textPixel = dst.PixelFromColor(dc->textColor), bkPixel = dst.PixelFromColor(dc->bkColor);
    for (int y = r.top; y < r.bottom; ++y)
    {
        int sy = y - r.top + srcY;
        if (srcDc && (sy < 0 || sy >= src.height))
            continue;
        for (int x = r.left; x < r.right; ++x)
        {
            uint32_t s = 0, p = 0;
            if (srcDc)
            {
                int sx = x - r.left + srcX;
                if (sx < 0 || sx >= src.width)
                    continue;
                s = src.Read(sx, sy);
                if (src.monochrome)
                    s = (s & 0xFFFFFF) ? bkPixel
                                       : textPixel; // black takes the text colour, white the background
                else if (convert)
                    s = dst.PixelFromColor(src.ColorFromPixel(s));
            }
            if (brush)
                p = brush->At(x, y);
            uint32_t d = dst.Read(x, y);
            dst.Write(x, y, ApplyRop3(rop, p, s, d) & mask);
        }
    }
}

void Rop2Pixel(const SDc* dc, const SSurface& s, const RECT& clip, int x, int y, uint32_t pen)
{
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)
        return;
    uint32_t d = s.Read(x, y);
    s.Write(x, y, ApplyRop2(dc->rop2, pen, d) & s.PixelMask());
}

void Line(const SDc* dc, int x0, int y0, int x1, int y1, bool lastPixel)
{
    const SPen* pen = LookupAs<SPen>(dc->pen, OBJ_PEN);
    if (!pen || pen->style == PS_NULL)
        return;
    SSurface s = dc->Surface();
    if (!s.IsValid())
        return;
    RECT clip = dc->ClipRect();
    uint32_t pixel = s.PixelFromColor(pen->color);
    int width = std::max(1, pen->width);
    if (width > 1)
    {
        // Wide lines: a round-capped stroke, rasterised as a mask.
        QPainterPath path;
        path.moveTo(x0 + 0.5, y0 + 0.5);
        path.lineTo(x1 + 0.5, y1 + 0.5);
        QPen qpen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        FillMask(dc, path, pixel, &qpen);
        return;
    }
    // Bresenham, the end point left out as LineTo does.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    int step = 0;
    for (;;)
    {
        bool end = x == x1 && y == y1;
        if (end && !lastPixel)
            break;
        bool on = true;
        if (pen->style == PS_DOT)
            on = (step % 2) == 0;
        else if (pen->style == PS_DASH)
            on = (step % 24) < 18;
        if (on)
            Rop2Pixel(dc, s, clip, x, y, pixel);
        ++step;
        if (end)
            break;
        int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y += sy;
        }
    }
}

void FillMask(const SDc* dc, const QPainterPath& path, uint32_t pixel, const QPen* stroke,
              const SBrushPixels* brush)
{
    SSurface s = dc->Surface();
    if (!s.IsValid())
        return;
    RECT clip = dc->ClipRect();
    QRectF bounds = stroke ? path.boundingRect().adjusted(-stroke->widthF(), -stroke->widthF(),
                                                          stroke->widthF(), stroke->widthF())
                           : path.boundingRect();
    RECT r{(LONG)std::floor(bounds.left()) - 1, (LONG)std::floor(bounds.top()) - 1,
           (LONG)std::ceil(bounds.right()) + 1, (LONG)std::ceil(bounds.bottom()) + 1};
    if (!Intersect(r, clip))
        return;
    QImage mask(r.right - r.left, r.bottom - r.top, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-r.left, -r.top);
        if (stroke)
            painter.strokePath(path, *stroke);
        else
            painter.fillPath(path, Qt::white);
    }
    for (int y = 0; y < mask.height(); ++y)
    {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            if (line[x] >= 128)
            {
                int px = x + r.left, py = y + r.top;
                Rop2Pixel(dc, s, clip, px, py, brush ? brush->At(px, py) : pixel);
            }
    }
}

} // namespace gdi

using namespace gdi;

namespace
{

// Replaces a context attribute when the context exists and the value is acceptable; returns the
// previous value, or failed.
template <class T>
T ExchangeAttribute(HDC handle, T SDc::*field, T value, bool acceptable, T failed)
{
    SDc* dc = LookupDc(handle);
    if (!dc || !acceptable)
        return failed;
    T old = dc->*field;
    dc->*field = value;
    return old;
}

template <class T>
T ReadAttribute(HDC handle, T SDc::*field, T failed)
{
    SDc* dc = LookupDc(handle);
    return dc ? dc->*field : failed;
}

// Runs paint(dc, rect, brush) when the context, the rectangle and the brush are usable; 0 otherwise.
template <class Paint>
int PaintWithBrush(HDC handle, const RECT* rect, HBRUSH brushHandle, Paint paint)
{
    SDc* dc = LookupDc(handle);
    if (!dc || !rect)
        return 0;
    SBrushPixels brush(dc, brushHandle, dc->Surface());
    if (!brush.valid)
        return 0;
    return paint(dc, *rect, brush);
}

// The screen's pixels of a rectangle as a 32-bit memory context of their own, (0, 0) at the rectangle's
// corner; the context is registered while the object lives. Empty when the screen cannot be read.
class CScreenCopy
{
public:
    CScreenCopy(int x, int y, int width, int height)
    {
        if (width <= 0 || height <= 0 || (int64_t)width * height > (int64_t(1) << 28))
            return;
        int stride = width * 4;
        mPixels.reset(new (std::nothrow) uint8_t[(size_t)stride * height]);
        if (!mPixels || !screen::Grab(x, y, width, height, mPixels.get(), stride))
            return;
        mBitmap.type = OBJ_BITMAP;
        mBitmap.surface.bits = mPixels.get();
        mBitmap.surface.width = width;
        mBitmap.surface.height = height;
        mBitmap.surface.stride = stride;
        mBitmap.surface.bitsPerPixel = 32;
        mDc.type = OBJ_MEMDC;
        mDc.bitmap = &mBitmap;
        Register(&mDc);
        mValid = true;
    }
    ~CScreenCopy()
    {
        if (mValid)
            Unregister(&mDc);
        mDc.bitmap = nullptr;
    }
    CScreenCopy(const CScreenCopy&) = delete;
    CScreenCopy& operator=(const CScreenCopy&) = delete;

    bool IsValid() const { return mValid; }
    SDc* Dc() { return &mDc; }

private:
    std::unique_ptr<uint8_t[]> mPixels;
    SBitmap mBitmap;
    SDc mDc;
    bool mValid = false;
};

// The context's surface, when (x, y) lies inside its clip rectangle.
bool ClippedPixel(HDC handle, int x, int y, SSurface& surface)
{
    SDc* dc = LookupDc(handle);
    if (!dc)
        return false;
    surface = dc->Surface();
    RECT clip = dc->ClipRect();
    return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

} // namespace

extern "C"
{

    BOOL WINAPI PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || Rop3UsesSource(rop))
            return FALSE;
        RECT r{x, y, x + width, y + height};
        if (width < 0)
            std::swap(r.left, r.right);
        if (height < 0)
            std::swap(r.top, r.bottom);
        SBrushPixels brush(dc, dc->brush, dc->Surface());
        if (Rop3UsesPattern(rop) && !brush.valid)
            return TRUE; // a null brush paints nothing
        RopRect(dc, r, rop, &brush, nullptr, 0, 0);
        return TRUE;
    }

    BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY,
                       DWORD rop)
    {
        SDc* dc = LookupDc(dest);
        if (!dc)
            return FALSE;
        if (!Rop3UsesSource(rop))
            return PatBlt(dest, x, y, width, height, rop);
        SDc* src = LookupDc(source);
        if (!src || width < 0 || height < 0)
            return FALSE;
        if (src->screen)
        {
            // The screen's pixels are read once for the rectangle; without a display this fails.
            CScreenCopy copy(srcX, srcY, width, height);
            if (!copy.IsValid())
            {
                SetLastError(ERROR_INVALID_HANDLE);
                return FALSE;
            }
            SBrushPixels brush(dc, dc->brush, dc->Surface());
            RopRect(dc, RECT{x, y, x + width, y + height}, rop, Rop3UsesPattern(rop) ? &brush : nullptr,
                    copy.Dc(), 0, 0);
            return TRUE;
        }
        if (!dc->Surface().IsValid() || !src->Surface().IsValid())
            return TRUE; // nothing to draw on or read from
        SBrushPixels brush(dc, dc->brush, dc->Surface());
        RECT r{x, y, x + width, y + height};
        // Drawing onto the surface it reads from: work from a copy of the source.
        if (src->Surface().bits == dc->Surface().bits)
        {
            SSurface s = src->Surface();
            std::unique_ptr<uint8_t[]> copy(new uint8_t[(size_t)s.stride * s.height]);
            std::memcpy(copy.get(), s.bits, (size_t)s.stride * s.height);
            SDc shadow;
            shadow.type = OBJ_MEMDC;
            SBitmap bitmap;
            bitmap.surface = s;
            bitmap.surface.bits = copy.get();
            shadow.bitmap = &bitmap;
            RopRect(dc, r, rop, Rop3UsesPattern(rop) ? &brush : nullptr, &shadow, srcX, srcY);
            shadow.bitmap = nullptr;
            shadow.magic = 0;
            return TRUE;
        }
        RopRect(dc, r, rop, Rop3UsesPattern(rop) ? &brush : nullptr, src, srcX, srcY);
        return TRUE;
    }

    BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY,
                           int srcWidth, int srcHeight, DWORD rop)
    {
        SDc* dc = LookupDc(dest);
        SDc* srcDc = LookupDc(source);
        if (!dc || !srcDc)
            return FALSE;
        if (width == srcWidth && height == srcHeight && width > 0 && height > 0)
            return BitBlt(dest, x, y, width, height, source, srcX, srcY, rop);
        if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
            return TRUE;
        if (srcDc->screen)
        {
            // From a copy of the screen's source rectangle, its extents as given.
            int left = srcWidth < 0 ? srcX + srcWidth + 1 : srcX,
                top = srcHeight < 0 ? srcY + srcHeight + 1 : srcY;
            CScreenCopy copy(left, top, std::abs(srcWidth), std::abs(srcHeight));
            if (!copy.IsValid())
            {
                SetLastError(ERROR_INVALID_HANDLE);
                return FALSE;
            }
            return StretchBlt(dest, x, y, width, height, (HDC)copy.Dc(), srcX - left, srcY - top, srcWidth,
                              srcHeight, rop);
        }
        // Nearest pixel sampling; a negative extent on one side only mirrors the picture.
        SSurface src = srcDc->Surface();
        SSurface dst = dc->Surface();
        if (!dst.IsValid() || !src.IsValid())
            return FALSE;
        bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
        MakeExtentPositive(x, width);
        MakeExtentPositive(y, height);
        MakeExtentPositive(srcX, srcWidth);
        MakeExtentPositive(srcY, srcHeight);
        RECT r{x, y, x + width, y + height};
        if (!Intersect(r, dc->ClipRect()))
            return TRUE;
        SBrushPixels brush(dc, dc->brush, dst);
        bool convert = src.bitsPerPixel != dst.bitsPerPixel || src.green6 != dst.green6 || src.monochrome;
        uint32_t mask = dst.PixelMask();
        uint32_t textPixel = dst.PixelFromColor(dc->textColor), bkPixel = dst.PixelFromColor(dc->bkColor);
        for (int dy = r.top; dy < r.bottom; ++dy)
        {
            int iy = dy - y;
            int fy = (int)(((2LL * iy + 1) * srcHeight) / (2LL * height));
            int sy = srcY + (mirrorY ? srcHeight - 1 - fy : fy);
            if (sy < 0 || sy >= src.height)
                continue;
            for (int dx = r.left; dx < r.right; ++dx)
            {
                int ix = dx - x;
                int fx = (int)(((2LL * ix + 1) * srcWidth) / (2LL * width));
                int sx = srcX + (mirrorX ? srcWidth - 1 - fx : fx);
                if (sx < 0 || sx >= src.width)
                    continue;
                uint32_t s = src.Read(sx, sy);
                if (src.monochrome)
                    s = (s & 0xFFFFFF) ? bkPixel : textPixel;
                else if (convert)
                    s = dst.PixelFromColor(src.ColorFromPixel(s));
                uint32_t p = Rop3UsesPattern(rop) ? brush.At(dx, dy) : 0;
                dst.Write(dx, dy, ApplyRop3(rop, p, s, dst.Read(dx, dy)) & mask);
            }
        }
        return TRUE;
    }

    int WINAPI SetStretchBltMode(HDC handle, int mode)
    {
        return ExchangeAttribute(handle, &SDc::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE,
                                 0);
    }

    int WINAPI GetStretchBltMode(HDC handle)
    {
        return ReadAttribute(handle, &SDc::stretchMode, 0);
    }

    COLORREF WINAPI GetPixel(HDC handle, int x, int y)
    {
        SSurface s;
        if (!ClippedPixel(handle, x, y, s))
            return CLR_INVALID;
        return s.ColorFromPixel(s.Read(x, y));
    }

    COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF color)
    {
        SSurface s;
        if (!ClippedPixel(handle, x, y, s))
            return CLR_INVALID;
        uint32_t pixel = s.PixelFromColor(color);
        s.Write(x, y, pixel);
        return s.ColorFromPixel(pixel);
    }

    int WINAPI FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
    {
        return PaintWithBrush(handle, rect, brushHandle,
                              [](SDc* dc, const RECT& r, const SBrushPixels& brush)
                              {
                                  RopRect(dc, r, PATCOPY, &brush, nullptr, 0, 0);
                                  return 1;
                              });
    }

    int WINAPI FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
    {
        return PaintWithBrush(
            handle, rect, brushHandle,
            [](SDc* dc, const RECT& r, const SBrushPixels& brush)
            {
                if (r.right <= r.left || r.bottom <= r.top)
                    return 1;
                RopRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, PATCOPY, &brush, nullptr, 0, 0);
                RopRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, PATCOPY, &brush, nullptr, 0, 0);
                RopRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, PATCOPY, &brush, nullptr, 0, 0);
                RopRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, PATCOPY, &brush, nullptr, 0, 0);
                return 1;
            });
    }

    BOOL WINAPI InvertRect(HDC handle, const RECT* rect)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || !rect)
            return FALSE;
        RopRect(dc, *rect, DSTINVERT, nullptr, nullptr, 0, 0);
        return TRUE;
    }

    BOOL WINAPI DrawFocusRect(HDC handle, const RECT* rect)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || !rect)
            return FALSE;
        // The screen's context draws on the screen itself, over every window.
        if (dc->screen)
            return screen::InvertFocusFrame(*rect) ? TRUE : FALSE;
        SSurface s = dc->Surface();
        if (!s.IsValid())
            return FALSE;
        // A dotted frame inverted through a checker pattern, so a second call erases it.
        RECT clip = dc->ClipRect();
        const RECT& r = *rect;
        if (r.right <= r.left || r.bottom <= r.top)
            return TRUE;
        uint32_t mask = s.PixelMask();
        auto invert = [&](int x, int y)
        {
            if (((x + y) & 1) != 0 || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)
                return;
            s.Write(x, y, ~s.Read(x, y) & mask);
        };
        for (int x = r.left; x < r.right; ++x)
        {
            invert(x, r.top);
            if (r.bottom - 1 != r.top)
                invert(x, r.bottom - 1);
        }
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
        {
            invert(r.left, y);
            if (r.right - 1 != r.left)
                invert(r.right - 1, y);
        }
        return TRUE;
    }

    BOOL WINAPI Rectangle(HDC handle, int left, int top, int right, int bottom)
    {
        SDc* dc = LookupDc(handle);
        if (!dc)
            return FALSE;
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
        const SPen* pen = LookupAs<SPen>(dc->pen, OBJ_PEN);
        bool outline = pen && pen->style != PS_NULL;
        SBrushPixels brush(dc, dc->brush, dc->Surface());
        SSurface s = dc->Surface();
        RECT clip = dc->ClipRect();
        if (brush.valid)
        {
            // Without a pen the filled area is one pixel smaller on the right and bottom.
            RECT inner = outline ? RECT{left + 1, top + 1, right - 1, bottom - 1}
                                 : RECT{left, top, right - 1, bottom - 1};
            if (Intersect(inner, clip))
                for (int y = inner.top; y < inner.bottom; ++y)
                    for (int x = inner.left; x < inner.right; ++x)
                        Rop2Pixel(dc, s, clip, x, y, brush.At(x, y));
        }
        if (outline)
        {
            POINT corners[5] = {
                {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
            for (int i = 0; i < 4; ++i)
                Line(dc, corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y, false);
        }
        return TRUE;
    }

    HPEN WINAPI CreatePen(int style, int width, COLORREF color)
    {
        if (style < PS_SOLID || style > PS_INSIDEFRAME)
            return nullptr;
        auto* pen = new SPen;
        pen->type = OBJ_PEN;
        pen->style = style;
        pen->width = std::max(1, width);
        pen->color = color & 0xFFFFFF;
        Register(pen);
        return (HPEN)pen;
    }

    HBRUSH WINAPI CreateSolidBrush(COLORREF color)
    {
        auto* brush = new SBrush;
        brush->type = OBJ_BRUSH;
        brush->color = color & 0xFFFFFF;
        Register(brush);
        return (HBRUSH)brush;
    }

    HBRUSH WINAPI CreatePatternBrush(HBITMAP handle)
    {
        auto* bitmap = LookupAs<SBitmap>(handle, OBJ_BITMAP);
        if (!bitmap)
            return nullptr;
        // The brush keeps its own copy of the bitmap's top-left 8 by 8 pixels, repeated where smaller.
        auto* brush = new SBrush;
        brush->type = OBJ_BRUSH;
        brush->style = BS_PATTERN;
        brush->monochromePattern = bitmap->surface.monochrome;
        brush->pattern.resize(64);
        const SSurface& s = bitmap->surface;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                brush->pattern[y * 8 + x] = s.ColorFromPixel(s.Read(x % s.width, y % s.height));
        Register(brush);
        return (HBRUSH)brush;
    }

    int WINAPI SetROP2(HDC handle, int mode)
    {
        return ExchangeAttribute(handle, &SDc::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE, 0);
    }

    int WINAPI GetROP2(HDC handle)
    {
        return ReadAttribute(handle, &SDc::rop2, 0);
    }

    BOOL WINAPI MoveToEx(HDC handle, int x, int y, LPPOINT old)
    {
        SDc* dc = LookupDc(handle);
        if (!dc)
            return FALSE;
        if (old)
            *old = dc->position;
        dc->position = POINT{x, y};
        return TRUE;
    }

    BOOL WINAPI LineTo(HDC handle, int x, int y)
    {
        SDc* dc = LookupDc(handle);
        if (!dc)
            return FALSE;
        Line(dc, dc->position.x, dc->position.y, x, y, false);
        dc->position = POINT{x, y};
        return TRUE;
    }

    BOOL WINAPI Polyline(HDC handle, const POINT* points, int count)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || !points || count < 2)
            return FALSE;
        for (int i = 0; i + 1 < count; ++i)
            Line(dc, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, false);
        return TRUE;
    }

    BOOL WINAPI Polygon(HDC handle, const POINT* points, int count)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || !points || count < 2)
            return FALSE;
        // The interior (alternate filling, pixel centres inside) in the brush, then the closed outline in
        // the pen.
        SBrushPixels brush(dc, dc->brush, dc->Surface());
        if (brush.valid)
        {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            path.moveTo(points[0].x, points[0].y);
            for (int i = 1; i < count; ++i)
                path.lineTo(points[i].x, points[i].y);
            path.closeSubpath();
            FillMask(dc, path, 0, nullptr, &brush);
        }
        for (int i = 0; i < count; ++i)
        {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            Line(dc, a.x, a.y, b.x, b.y, false);
        }
        return TRUE;
    }

    COLORREF WINAPI SetTextColor(HDC handle, COLORREF color)
    {
        return ExchangeAttribute<COLORREF>(handle, &SDc::textColor, color & 0xFFFFFF, true, CLR_INVALID);
    }

    COLORREF WINAPI GetTextColor(HDC handle)
    {
        return ReadAttribute<COLORREF>(handle, &SDc::textColor, CLR_INVALID);
    }

    COLORREF WINAPI SetBkColor(HDC handle, COLORREF color)
    {
        return ExchangeAttribute<COLORREF>(handle, &SDc::bkColor, color & 0xFFFFFF, true, CLR_INVALID);
    }

    COLORREF WINAPI GetBkColor(HDC handle)
    {
        return ReadAttribute<COLORREF>(handle, &SDc::bkColor, CLR_INVALID);
    }

    int WINAPI SetBkMode(HDC handle, int mode)
    {
        return ExchangeAttribute(handle, &SDc::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
    }

    int WINAPI GetBkMode(HDC handle)
    {
        return ReadAttribute(handle, &SDc::bkMode, 0);
    }

    int WINAPI SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits,
                         const BITMAPINFO* info, UINT usage)
    {
        auto* bitmap = LookupAs<SBitmap>(handle, OBJ_BITMAP);
        if (!bitmap || !bits || !info || usage != DIB_RGB_COLORS)
            return 0;
        SSurface src;
        if (!SurfaceOfBits(info, bits, &src))
            return 0;
        const SSurface& dst = bitmap->surface;
        int copied = 0;
        for (UINT i = 0; i < lines; ++i)
        {
            // Scan line numbers count from the bottom of a bottom-up picture.
            int line = (int)(start + i);
            if (line >= src.height || line >= dst.height)
                break;
            int sy = src.bottomUp ? src.height - 1 - line : line;
            int dy = src.bottomUp ? dst.height - 1 - line : line;
            for (int x = 0; x < std::min(src.width, dst.width); ++x)
                dst.Write(x, dy, dst.PixelFromColor(src.ColorFromPixel(src.Read(x, sy))));
            ++copied;
        }
        return copied;
    }

    int WINAPI StretchDIBits(HDC dest, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                             int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
    {
        SSurface src;
        if (!LookupDc(dest) || !bits || usage != DIB_RGB_COLORS || !SurfaceOfBits(info, bits, &src))
            return 0;
        // The source rectangle's y counts from the bottom of a bottom-up picture.
        if (src.bottomUp)
            srcY = src.height - srcY - srcHeight;
        SBitmap bitmap;
        bitmap.type = OBJ_BITMAP;
        bitmap.surface = src;
        SDc shadow;
        shadow.type = OBJ_MEMDC;
        shadow.bitmap = &bitmap;
        Register(&shadow);
        BOOL ok = StretchBlt(dest, x, y, width, height, (HDC)&shadow, srcX, srcY, srcWidth, srcHeight, rop);
        Unregister(&shadow);
        shadow.bitmap = nullptr;
        return ok ? height < 0 ? -height : height : 0;
    }

} // extern "C"

namespace gdi
{

bool SurfaceOfBits(const BITMAPINFO* info, const void* bits, SSurface* out)
{
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min())
        return false;
    if (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32)
        return false;
    SSurface s;
    s.bits = static_cast<uint8_t*>(const_cast<void*>(bits));
    s.width = h.biWidth;
    s.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    s.bottomUp = h.biHeight > 0;
    s.bitsPerPixel = h.biBitCount;
    s.stride = DibStride(s.width, s.bitsPerPixel);
    if (h.biCompression == BI_BITFIELDS && h.biBitCount == 16)
    {
        DWORD masks[3];
        std::memcpy(masks, reinterpret_cast<const uint8_t*>(&h) + sizeof(BITMAPINFOHEADER), sizeof(masks));
        s.green6 = masks[1] == 0x07E0;
    }
    else if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount == 32))
        return false;
    *out = s;
    return true;
}

} // namespace gdi
