#include <QImage>

#include "ui/gdi/GdiObjects.h"
#include "ui/user/WindowObject.h"
#include "win32/Error.h"

#include <strings.h>

using namespace gdi;

namespace gdi
{

SSurface WindowSurface(HWND window)
{
    SSurface s;
    QImage* image = ui::GetClientImage(window);
    if (!image || image->isNull() || image->format() != QImage::Format_RGB32)
        return s;
    s.bits = image->bits();
    s.width = image->width();
    s.height = image->height();
    s.stride = (int)image->bytesPerLine();
    s.bitsPerPixel = 32;
    s.setBits = 0xFF000000; // Qt shows RGB32 pixels as opaque only with the top byte set
    return s;
}

} // namespace gdi

namespace
{

// A context of the whole screen: it measures, answers device capabilities and is a source of block
// transfers (the X11 screen's pixels); drawing on the screen itself is not offered.
HDC ScreenDc()
{
    HDC dc = CreateWindowDc(nullptr, SSurface{}, RECT{0, 0, 0, 0}, false);
    LookupDc(dc)->screen = true;
    return dc;
}

} // namespace

extern "C"
{

    HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint)
    {
        if (!paint || !ui::GetClientImage(window))
            return nullptr;
        RECT update{0, 0, 0, 0};
        if (!ui::GetPaintState(window, &update))
            update = RECT{0, 0, 0, 0};
        HDC dc = CreateWindowDc(window, SSurface{}, update, true);
        LookupDc(dc)->surfaceOf = WindowSurface;
        *paint = PAINTSTRUCT{};
        paint->hdc = dc;
        paint->rcPaint = update;
        // WM_ERASEBKGND answers nonzero when it erased; otherwise the painter is told to erase.
        if (ui::TakeEraseFlag(window))
            paint->fErase = SendMessage(window, WM_ERASEBKGND, (WPARAM)dc, 0) == 0;
        ui::ValidatePaint(window);
        return dc;
    }

    BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint)
    {
        if (!paint)
            return FALSE;
        SDc* dc = LookupDc(paint->hdc);
        if (!dc || dc->type != OBJ_DC || !dc->paint || dc->window != window)
            return FALSE;
        DestroyWindowDc(dc);
        return TRUE;
    }

    HDC WINAPI GetDC(HWND window)
    {
        if (!window)
            return ScreenDc();
        QImage* image = ui::GetClientImage(window);
        if (!image)
            return window == GetDesktopWindow() ? ScreenDc() : nullptr;
        HDC dc = CreateWindowDc(window, SSurface{}, RECT{0, 0, image->width(), image->height()}, false);
        LookupDc(dc)->surfaceOf = WindowSurface;
        return dc;
    }

    int WINAPI ReleaseDC(HWND window, HDC handle)
    {
        SDc* dc = LookupDc(handle);
        if (!dc || dc->type != OBJ_DC || dc->paint || dc->created)
            return 0;
        // The screen's context is released with a null window or the desktop's.
        bool matches = dc->window ? dc->window == window : (!window || window == GetDesktopWindow());
        if (!matches)
            return 0;
        if (dc->window)
            ui::ClientImageChanged(dc->window, nullptr);
        DestroyWindowDc(dc);
        return 1;
    }

    HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const DEVMODEA*)
    {
        if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HDC dc = ScreenDc();
        LookupDc(dc)->created = true;
        return dc;
    }

    HWND WINAPI WindowFromDC(HDC handle)
    {
        SDc* dc = LookupDc(handle);
        return dc && dc->type == OBJ_DC ? dc->window : nullptr;
    }

} // extern "C"
