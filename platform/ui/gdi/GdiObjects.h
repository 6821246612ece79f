#pragma once

// The objects behind GDI handles, for the ui library's own code (the window system paints controls with
// a dialog's brushes and fonts; window contexts draw on a window's surface). Not a public header.

#include "ui/gdi/Surface.h"
#include "ui/WinGdi.h"

#include <QFont>
#include <QImage>

#include <atomic>
#include <memory>
#include <vector>

namespace gdi
{

struct SDc;

struct SObject
{
    static constexpr uint32_t kMagic = 0x47444930; // "GDI0"
    uint32_t magic = kMagic;
    DWORD type = 0; // OBJ_*
    bool stock = false;
    // Device contexts that have it selected; stock objects are selected by contexts on any thread.
    std::atomic<int> selections{0};
    virtual ~SObject();
};

struct SPen : SObject
{
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct SBrush : SObject
{
    UINT style = BS_SOLID;
    COLORREF color = 0;
    // An 8 by 8 pattern (BS_PATTERN), row by row from the top; for a monochrome pattern, black pixels
    // take the context's text colour and white ones its background colour.
    std::vector<COLORREF> pattern;
    bool monochromePattern = false;
};

struct SFont : SObject
{
    LOGFONTA log{};
    QFont MakeQFont() const;
};

struct SBitmap : SObject
{
    SSurface surface;
    std::unique_ptr<uint8_t[]> storage;
    bool dibSection = false;
    BITMAPINFOHEADER header{}; // for a DIB section, as created
    DWORD masks[3] = {0, 0, 0};
    SDc* selectedInto = nullptr;
};

struct SDc : SObject
{
    // A memory context draws on its selected bitmap; a window context on the window's surface.
    SBitmap* bitmap = nullptr;
    HWND window = nullptr;
    bool paint = false;
    bool screen = false;  // a context of the whole screen: it reads the screen's pixels, draws focus frames
    bool created = false; // made by CreateDC, deleted with DeleteDC
    SSurface windowSurface;
    SSurface (*surfaceOf)(HWND window) = nullptr; // the window's current client image
    RECT clip{0, 0, 0, 0};                        // device coordinates; used for window contexts

    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP selectedBitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    POINT position{0, 0};

    SSurface Surface() const;
    RECT ClipRect() const; // the clip, within the surface
};

// Handle registry: every live object is known, so a stale or foreign handle is refused, not followed.
void Register(SObject* object);
void Unregister(SObject* object);
SObject* Lookup(const void* handle);
template <class T>
T* LookupAs(const void* handle, DWORD type)
{
    SObject* object = Lookup(handle);
    return object && object->type == type ? static_cast<T*>(object) : nullptr;
}
SDc* LookupDc(HDC dc); // memory or window context

// The colour of a solid brush (also of a system-colour brush value); false for any other brush.
bool BrushColor(HBRUSH brush, COLORREF* color);
// The Qt font of a GDI font (the system font for null or an unknown handle).
QFont FontOf(HFONT font);
// A copy of a bitmap's pixels as a Qt image (monochrome bitmaps come out black and white).
QImage ImageOf(HBITMAP bitmap);
// A new 32-bit bitmap holding the pixels of an image (top line first); owned by the caller.
HBITMAP BitmapFromImage(const QImage& image);

// The surface of a window's client image (empty for a window without one).
SSurface WindowSurface(HWND window);
// Window contexts are made by these; the window system gives the surface of the client area.
HDC CreateWindowDc(HWND window, const SSurface& surface, const RECT& clip, bool paint);
void DestroyWindowDc(SDc* dc);

} // namespace gdi
