#include <QGuiApplication>
#include <QScreen>

#include "ui/gdi/GdiObjects.h"
#include "ui/screen/Screen.h"
#include "win32/Error.h"

#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_set>

namespace gdi
{

namespace
{

std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_set<SObject*>& Objects()
{
    static std::unordered_set<SObject*> objects;
    return objects;
}

// Rows of a bitmap passed to CreateBitmap and SetBitmapBits are padded to 16 bits.
int DdbStride(int width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 15) / 16) * 2;
}

SBitmap* NewBitmap(int width, int height, int bitsPerPixel, bool green6, bool bottomUp, bool monochrome)
{
    int stride = DibStride(width, monochrome ? 32 : bitsPerPixel);
    size_t bytes = (size_t)stride * (size_t)height;
    if (width <= 0 || height <= 0 || width > 0x7FFFFFF || bytes > (size_t)std::numeric_limits<int32_t>::max())
        return nullptr;
    auto* bitmap = new SBitmap;
    bitmap->type = OBJ_BITMAP;
    bitmap->storage.reset(new (std::nothrow) uint8_t[bytes]());
    if (!bitmap->storage)
    {
        delete bitmap;
        return nullptr;
    }
    SSurface& s = bitmap->surface;
    s.bits = bitmap->storage.get();
    s.width = width;
    s.height = height;
    s.stride = stride;
    s.bitsPerPixel = monochrome ? 32 : bitsPerPixel;
    s.green6 = green6;
    s.bottomUp = bottomUp;
    s.monochrome = monochrome;
    return bitmap;
}

HGDIOBJ MakeStock(int index)
{
    SObject* object = nullptr;
    auto solidBrush = [](COLORREF color, UINT style = BS_SOLID)
    {
        auto* b = new SBrush;
        b->type = OBJ_BRUSH;
        b->style = style;
        b->color = color;
        return b;
    };
    auto pen = [](COLORREF color, int style = PS_SOLID)
    {
        auto* p = new SPen;
        p->type = OBJ_PEN;
        p->style = style;
        p->color = color;
        return p;
    };
    auto font = [](const char* face, LONG height, BYTE pitch)
    {
        auto* f = new SFont;
        f->type = OBJ_FONT;
        f->log.lfHeight = height;
        f->log.lfWeight = FW_NORMAL;
        f->log.lfPitchAndFamily = pitch;
        std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
        return f;
    };
    switch (index)
    {
        case WHITE_BRUSH:
            object = solidBrush(RGB(255, 255, 255));
            break;
        case LTGRAY_BRUSH:
            object = solidBrush(RGB(192, 192, 192));
            break;
        case GRAY_BRUSH:
            object = solidBrush(RGB(128, 128, 128));
            break;
        case DKGRAY_BRUSH:
            object = solidBrush(RGB(64, 64, 64));
            break;
        case BLACK_BRUSH:
            object = solidBrush(RGB(0, 0, 0));
            break;
        case NULL_BRUSH:
            object = solidBrush(0, BS_NULL);
            break;
        case WHITE_PEN:
            object = pen(RGB(255, 255, 255));
            break;
        case BLACK_PEN:
            object = pen(RGB(0, 0, 0));
            break;
        case NULL_PEN:
            object = pen(0, PS_NULL);
            break;
        case OEM_FIXED_FONT:
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT:
            object = font("Monospace", 16, FIXED_PITCH | FF_MODERN);
            break;
        case ANSI_VAR_FONT:
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT:
            object = font("Sans Serif", 16, VARIABLE_PITCH | FF_SWISS);
            break;
        case DEFAULT_GUI_FONT:
            object = font("Sans Serif", -11, VARIABLE_PITCH | FF_SWISS);
            break;
        default:
            return nullptr;
    }
    object->stock = true;
    Register(object);
    return object;
}

HBITMAP StockBitmap()
{
    // The one-pixel monochrome bitmap every new memory context starts with.
    static SBitmap* bitmap = []
    {
        SBitmap* b = NewBitmap(1, 1, 1, false, false, true);
        b->stock = true;
        Register(b);
        return b;
    }();
    return (HBITMAP)bitmap;
}

void Select(SObject* object)
{
    ++object->selections;
}
void Deselect(const void* handle)
{
    if (SObject* object = Lookup(handle))
        --object->selections;
}

} // namespace

SObject::~SObject()
{
    magic = 0;
}

void Register(SObject* object)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    Objects().insert(object);
}

void Unregister(SObject* object)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    Objects().erase(object);
}

SObject* Lookup(const void* handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> guard(RegistryLock());
    auto* object = static_cast<SObject*>(const_cast<void*>(handle));
    return Objects().count(object) ? object : nullptr;
}

SDc* LookupDc(HDC dc)
{
    SObject* object = Lookup(dc);
    return object && (object->type == OBJ_DC || object->type == OBJ_MEMDC) ? static_cast<SDc*>(object)
                                                                           : nullptr;
}

SSurface SDc::Surface() const
{
    if (type == OBJ_MEMDC)
        return bitmap ? bitmap->surface : SSurface{};
    // A window's client image is looked up anew each time: a resize replaces it.
    if (window && surfaceOf)
        return surfaceOf(window);
    return windowSurface;
}

RECT SDc::ClipRect() const
{
    SSurface s = Surface();
    RECT r{0, 0, s.width, s.height};
    if (type == OBJ_DC)
    {
        r.left = std::max(r.left, clip.left);
        r.top = std::max(r.top, clip.top);
        r.right = std::min(r.right, clip.right);
        r.bottom = std::min(r.bottom, clip.bottom);
    }
    return r;
}

bool BrushColor(HBRUSH brush, COLORREF* color)
{
    auto* b = LookupAs<SBrush>(brush, OBJ_BRUSH);
    if (!b || b->style != BS_SOLID)
        return false;
    *color = b->color;
    return true;
}

QImage ImageOf(HBITMAP handle)
{
    auto* bitmap = LookupAs<SBitmap>(handle, OBJ_BITMAP);
    if (!bitmap)
        return QImage();
    const SSurface& s = bitmap->surface;
    QImage image(s.width, s.height, QImage::Format_RGB32);
    for (int y = 0; y < s.height; ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < s.width; ++x)
        {
            COLORREF c = s.ColorFromPixel(s.Read(x, y));
            line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    return image;
}

HBITMAP BitmapFromImage(const QImage& source)
{
    if (source.isNull())
        return nullptr;
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    SBitmap* bitmap = NewBitmap(image.width(), image.height(), 32, false, false, false);
    if (!bitmap)
        return nullptr;
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            bitmap->surface.Write(x, y, line[x] & 0xFFFFFF);
    }
    Register(bitmap);
    return (HBITMAP)bitmap;
}

static void InitDc(SDc* dc)
{
    dc->pen = (HPEN)GetStockObject(BLACK_PEN);
    dc->brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
    dc->font = (HFONT)GetStockObject(SYSTEM_FONT);
    Select(static_cast<SObject*>((void*)dc->pen));
    Select(static_cast<SObject*>((void*)dc->brush));
    Select(static_cast<SObject*>((void*)dc->font));
}

static void ReleaseSelections(SDc* dc)
{
    Deselect(dc->pen);
    Deselect(dc->brush);
    Deselect(dc->font);
    if (dc->bitmap)
    {
        // The stock bitmap is shared by every new memory context on every thread: it keeps no owner.
        if (!dc->bitmap->stock)
            dc->bitmap->selectedInto = nullptr;
        --dc->bitmap->selections;
    }
}

HDC CreateWindowDc(HWND window, const SSurface& surface, const RECT& clip, bool paint)
{
    auto* dc = new SDc;
    dc->type = OBJ_DC;
    dc->window = window;
    dc->paint = paint;
    dc->windowSurface = surface;
    dc->clip = clip;
    InitDc(dc);
    Register(dc);
    return (HDC)dc;
}

void DestroyWindowDc(SDc* dc)
{
    if (!dc)
        return;
    Unregister(dc);
    ReleaseSelections(dc);
    delete dc;
}

} // namespace gdi

using namespace gdi;

extern "C"
{

    HGDIOBJ WINAPI GetStockObject(int index)
    {
        static std::mutex lock;
        static HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};
        if (index < 0 || index > DEFAULT_GUI_FONT)
            return nullptr;
        std::lock_guard<std::mutex> guard(lock);
        if (!stock[index])
            stock[index] = MakeStock(index);
        return stock[index];
    }

    HDC WINAPI CreateCompatibleDC(HDC other)
    {
        if (other && !LookupDc(other))
            return nullptr;
        auto* dc = new SDc;
        dc->type = OBJ_MEMDC;
        InitDc(dc);
        dc->selectedBitmap = StockBitmap();
        dc->bitmap = LookupAs<SBitmap>(dc->selectedBitmap, OBJ_BITMAP);
        Register(dc);
        return (HDC)dc;
    }

    BOOL WINAPI DeleteDC(HDC handle)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || (dc->type != OBJ_MEMDC && !dc->created))
            return FALSE;
        Unregister(dc);
        ReleaseSelections(dc);
        delete dc;
        return TRUE;
    }

    HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ objectHandle)
    {
        SDc* dc = LookupDc(handle);
        SObject* object = Lookup(objectHandle);
        if (!dc || !object)
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        HGDIOBJ old = nullptr;
        switch (object->type)
        {
            case OBJ_PEN:
                old = dc->pen;
                dc->pen = (HPEN)objectHandle;
                break;
            case OBJ_BRUSH:
                old = dc->brush;
                dc->brush = (HBRUSH)objectHandle;
                break;
            case OBJ_FONT:
                old = dc->font;
                dc->font = (HFONT)objectHandle;
                break;
            case OBJ_BITMAP:
            {
                // Only memory contexts take bitmaps, and a bitmap lives in one context at a time.
                auto* bitmap = static_cast<SBitmap*>(object);
                if (dc->type != OBJ_MEMDC)
                    return nullptr;
                if (bitmap == dc->bitmap)
                    return objectHandle;
                if (bitmap->selectedInto)
                    return nullptr;
                old = dc->selectedBitmap;
                if (!dc->bitmap->stock)
                    dc->bitmap->selectedInto = nullptr;
                --dc->bitmap->selections;
                dc->selectedBitmap = (HBITMAP)objectHandle;
                dc->bitmap = bitmap;
                if (!bitmap->stock)
                    bitmap->selectedInto = dc;
                ++bitmap->selections;
                return old;
            }
            default:
                return nullptr;
        }
        Select(object);
        Deselect(old);
        return old;
    }

    HGDIOBJ WINAPI GetCurrentObject(HDC handle, UINT type)
    {
        SDc* dc = LookupDc(handle);
        if (!dc)
            return nullptr;
        switch (type)
        {
            case OBJ_PEN:
                return dc->pen;
            case OBJ_BRUSH:
                return dc->brush;
            case OBJ_FONT:
                return dc->font;
            case OBJ_BITMAP:
                return dc->selectedBitmap;
            default:
                return nullptr;
        }
    }

    BOOL WINAPI DeleteObject(HGDIOBJ handle)
    {
        SObject* object = Lookup(handle);
        if (!object || object->type == OBJ_DC || object->type == OBJ_MEMDC)
            return FALSE;
        if (object->stock)
            return TRUE;
        // An object still selected into a context stays; deleting it would leave the context drawing on
        // freed memory.
        if (object->selections > 0)
            return FALSE;
        Unregister(object);
        delete object;
        return TRUE;
    }

    DWORD WINAPI GetObjectType(HGDIOBJ handle)
    {
        SObject* object = Lookup(handle);
        return object ? object->type : 0;
    }

    int WINAPI GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
    {
        SObject* object = Lookup(handle);
        if (!object)
            return 0;
        switch (object->type)
        {
            case OBJ_BITMAP:
            {
                auto* bitmap = static_cast<SBitmap*>(object);
                const SSurface& s = bitmap->surface;
                DIBSECTION section{};
                section.dsBm.bmWidth = s.width;
                section.dsBm.bmHeight = s.height;
                section.dsBm.bmPlanes = 1;
                if (bitmap->dibSection)
                {
                    section.dsBm.bmBitsPixel = bitmap->header.biBitCount;
                    section.dsBm.bmWidthBytes = s.stride;
                    section.dsBm.bmBits = s.bits;
                    section.dsBmih = bitmap->header;
                    section.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
                    section.dsBmih.biSizeImage = (DWORD)(s.stride * s.height);
                    std::memcpy(section.dsBitfields, bitmap->masks, sizeof(section.dsBitfields));
                }
                else
                {
                    section.dsBm.bmBitsPixel = s.monochrome ? 1 : s.bitsPerPixel;
                    section.dsBm.bmWidthBytes = DdbStride(s.width, section.dsBm.bmBitsPixel);
                }
                if (!buffer)
                    return bitmap->dibSection ? (int)sizeof(DIBSECTION) : (int)sizeof(BITMAP);
                if (bitmap->dibSection && size >= (int)sizeof(DIBSECTION))
                {
                    std::memcpy(buffer, &section, sizeof(DIBSECTION));
                    return sizeof(DIBSECTION);
                }
                if (size < (int)sizeof(BITMAP))
                    return 0;
                std::memcpy(buffer, &section.dsBm, sizeof(BITMAP));
                return sizeof(BITMAP);
            }
            case OBJ_PEN:
            {
                auto* pen = static_cast<SPen*>(object);
                if (!buffer)
                    return sizeof(LOGPEN);
                if (size < (int)sizeof(LOGPEN))
                    return 0;
                LOGPEN log{(UINT)pen->style, {pen->width, 0}, pen->color};
                std::memcpy(buffer, &log, sizeof(log));
                return sizeof(LOGPEN);
            }
            case OBJ_BRUSH:
            {
                auto* brush = static_cast<SBrush*>(object);
                if (!buffer)
                    return sizeof(LOGBRUSH);
                if (size < (int)sizeof(LOGBRUSH))
                    return 0;
                LOGBRUSH log{brush->style, brush->color, 0};
                std::memcpy(buffer, &log, sizeof(log));
                return sizeof(LOGBRUSH);
            }
            case OBJ_FONT:
            {
                auto* font = static_cast<SFont*>(object);
                if (!buffer)
                    return sizeof(LOGFONTA);
                int n = std::min(size, (int)sizeof(LOGFONTA));
                if (n <= 0)
                    return 0;
                std::memcpy(buffer, &font->log, n);
                return n;
            }
            default:
                return 0;
        }
    }

    int WINAPI GetDeviceCaps(HDC handle, int index)
    {
        SDc* dc = LookupDc(handle);
        if (!dc)
            return 0;
        // The X11 screen when there is one, else Qt's.
        QScreen* qtScreen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
        QSize size = qtScreen ? qtScreen->size() : QSize(0, 0);
        int width = 0, height = 0;
        if (screen::Size(&width, &height))
            size = QSize(width, height);
        switch (index)
        {
            case TECHNOLOGY:
                return DT_RASDISPLAY;
            case HORZRES:
                return size.width();
            case VERTRES:
                return size.height();
            case HORZSIZE:
                return (int)(size.width() * 25.4 / 96.0 + 0.5);
            case VERTSIZE:
                return (int)(size.height() * 25.4 / 96.0 + 0.5);
            case BITSPIXEL:
                // Contexts of the screen have its pixels; bitmaps of memory contexts are 32-bit.
                return dc->screen && screen::BitsPerPixel() ? screen::BitsPerPixel() : 32;
            case PLANES:
                return 1;
            case NUMCOLORS:
                return -1;
            case RASTERCAPS:
                return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
            case LOGPIXELSX:
            case LOGPIXELSY:
                // Logical inches are 96 pixels, as at Windows' normal font size; fonts in points and dialog
                // layouts depend on it.
                return 96;
            default:
                return 0;
        }
    }

    HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                    DWORD)
    {
        if (bits)
            *bits = nullptr;
        if (!info || usage != DIB_RGB_COLORS || section || (dc && !LookupDc(dc)))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const BITMAPINFOHEADER& h = info->bmiHeader;
        if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1 ||
            h.biHeight == std::numeric_limits<LONG>::min())
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        bool green6 = false;
        DWORD masks[3] = {0, 0, 0};
        if (h.biBitCount == 16)
        {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        }
        if (h.biCompression == BI_BITFIELDS)
        {
            // The masks follow the 40-byte header, also when biSize says more.
            std::memcpy(masks, reinterpret_cast<const uint8_t*>(&h) + sizeof(BITMAPINFOHEADER),
                        sizeof(masks));
            bool is555 = masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F;
            bool is565 = masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
            bool is888 = masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
            if (!((h.biBitCount == 16 && (is555 || is565)) || (h.biBitCount == 32 && is888)))
            {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
            green6 = is565;
        }
        else if (h.biCompression != BI_RGB)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        SBitmap* bitmap = NewBitmap(h.biWidth, height, h.biBitCount, green6, h.biHeight > 0, false);
        if (!bitmap)
        {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        bitmap->dibSection = true;
        bitmap->header = h;
        bitmap->header.biSize = sizeof(BITMAPINFOHEADER);
        std::memcpy(bitmap->masks, masks, sizeof(masks));
        Register(bitmap);
        if (bits)
            *bits = bitmap->surface.bits;
        return (HBITMAP)bitmap;
    }

    HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        if (planes != 1 ||
            (bitsPerPixel != 1 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        bool mono = bitsPerPixel == 1;
        SBitmap* bitmap = NewBitmap(width, height, (int)bitsPerPixel, false, false, mono);
        if (!bitmap)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (bits)
        {
            // Rows top first, padded to 16 bits; one-bit pixels most significant bit first, 1 = white.
            int stride = DdbStride(width, (int)bitsPerPixel);
            const auto* src = static_cast<const uint8_t*>(bits);
            for (int y = 0; y < height; ++y)
            {
                const uint8_t* row = src + (size_t)y * stride;
                if (mono)
                {
                    for (int x = 0; x < width; ++x)
                        bitmap->surface.Write(x, y, (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0);
                }
                else
                {
                    std::memcpy(bitmap->surface.Row(y), row, (size_t)width * bitsPerPixel / 8);
                }
            }
        }
        Register(bitmap);
        return (HBITMAP)bitmap;
    }

    HBITMAP WINAPI CreateCompatibleBitmap(HDC handle, int width, int height)
    {
        SDc* dc = handle ? LookupDc(handle) : nullptr;
        if (handle && !dc)
            return nullptr;
        // A memory context makes bitmaps of the kind it holds: a fresh one holds the monochrome stock bitmap.
        if (dc && dc->type == OBJ_MEMDC && dc->bitmap)
        {
            const SSurface& s = dc->bitmap->surface;
            if (s.monochrome)
                return CreateBitmap(width, height, 1, 1, nullptr);
            SBitmap* bitmap = NewBitmap(width, height, s.bitsPerPixel, s.green6, false, false);
            if (!bitmap)
                return nullptr;
            Register(bitmap);
            return (HBITMAP)bitmap;
        }
        return CreateBitmap(width, height, 1, 32, nullptr);
    }

    int WINAPI GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                         UINT usage)
    {
        auto* bitmap = LookupAs<SBitmap>(handle, OBJ_BITMAP);
        if (!LookupDc(dc) || !bitmap || !info || usage != DIB_RGB_COLORS ||
            info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
            return 0;
        const SSurface& src = bitmap->surface;
        BITMAPINFOHEADER& h = info->bmiHeader;
        if (h.biBitCount == 0)
        {
            // Describe the bitmap; its bits are not read.
            h.biWidth = src.width;
            h.biHeight = src.height;
            h.biPlanes = 1;
            h.biBitCount = (WORD)(src.monochrome ? 32 : src.bitsPerPixel);
            h.biCompression = src.bitsPerPixel == 16 ? BI_BITFIELDS : BI_RGB;
            h.biSizeImage = (DWORD)(DibStride(src.width, h.biBitCount) * src.height);
            h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
            h.biClrUsed = h.biClrImportant = 0;
            // The header only: the caller's structure need not have room for the masks.
            return (int)src.height;
        }
        if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min())
            return 0;
        SSurface dst;
        dst.width = h.biWidth;
        dst.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        dst.bitsPerPixel = h.biBitCount;
        dst.bottomUp = h.biHeight > 0;
        if (h.biBitCount != 16 && h.biBitCount != 24 && h.biBitCount != 32)
            return 0;
        if (h.biCompression == BI_BITFIELDS && h.biBitCount == 16)
        {
            DWORD masks[3];
            std::memcpy(masks, info->bmiColors, sizeof(masks));
            dst.green6 = masks[1] == 0x07E0;
        }
        else if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount == 32))
            return 0;
        dst.stride = DibStride(dst.width, dst.bitsPerPixel);
        h.biSizeImage = (DWORD)(dst.stride * dst.height);
        if (!bits)
        {
            // Asked for the masks of a 16-bit layout: those of the bitmap when it has them.
            if (h.biCompression == BI_BITFIELDS && h.biBitCount == 16)
            {
                bool green6 = src.bitsPerPixel == 16 ? src.green6 : dst.green6;
                DWORD masks[3] = {green6 ? 0xF800u : 0x7C00u, green6 ? 0x07E0u : 0x03E0u, 0x001Fu};
                std::memcpy(info->bmiColors, masks, sizeof(masks));
            }
            return (int)dst.height;
        }
        dst.bits = static_cast<uint8_t*>(bits);
        // Scan lines are counted from the bottom of a bottom-up result and from the top of a top-down one.
        int copied = 0;
        for (UINT i = 0; i < lines; ++i)
        {
            int line = (int)(start + i);
            if (line >= dst.height || line >= src.height)
                break;
            int y = dst.bottomUp ? src.height - 1 - line : line;
            uint8_t* row = dst.bits + (size_t)i * dst.stride;
            int width = std::min(dst.width, src.width);
            for (int x = 0; x < width; ++x)
            {
                uint32_t v = src.Read(x, y);
                if (src.bitsPerPixel != dst.bitsPerPixel || src.green6 != dst.green6 || src.monochrome)
                    v = dst.PixelFromColor(src.ColorFromPixel(v));
                if (dst.bitsPerPixel == 32)
                    v &= 0xFFFFFF;
                std::memcpy(row + x * (dst.bitsPerPixel / 8), &v, (size_t)dst.bitsPerPixel / 8);
            }
            ++copied;
        }
        return copied;
    }

} // extern "C"
