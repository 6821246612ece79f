#include "ui/screen/ScreenDrawing.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace screen
{

namespace
{

// A connection of its own for drawing on the root window, opened on first use and again for another
// $DISPLAY; the graphics context inverts through a checker stipple, over the windows below the root.
struct SDrawing
{
    std::mutex lock;
    Display* display = nullptr;
    std::string name;
    bool tried = false;
    Window root = 0;
    Pixmap checker = 0;
    GC gc = nullptr;
};

SDrawing& Drawing()
{
    // Reachable to the end: a drawing may come while the process's objects go.
    static auto* drawing = new SDrawing;
    return *drawing;
}

Display* Open(SDrawing& d)
{
    const char* current = std::getenv("DISPLAY");
    const std::string name = current ? current : "";
    if (d.tried && name == d.name)
        return d.display;
    if (d.display)
    {
        XFreeGC(d.display, d.gc);
        XFreePixmap(d.display, d.checker);
        XCloseDisplay(d.display);
    }
    d.display = nullptr;
    d.gc = nullptr;
    d.checker = 0;
    d.tried = true;
    d.name = name;
    if (name.empty() || !(d.display = XOpenDisplay(name.c_str())))
        return nullptr;
    d.root = DefaultRootWindow(d.display);
    // Pixels whose coordinates add up to an even number, as the focus rectangle's dots lie.
    static const char kChecker[] = {0x01, 0x02};
    d.checker = XCreateBitmapFromData(d.display, d.root, kChecker, 2, 2);
    XGCValues values{};
    values.function = GXinvert;
    values.plane_mask = AllPlanes;
    values.fill_style = FillStippled;
    values.stipple = d.checker;
    values.ts_x_origin = 0;
    values.ts_y_origin = 0;
    values.subwindow_mode = IncludeInferiors;
    values.graphics_exposures = False;
    d.gc = XCreateGC(d.display, d.root,
                     GCFunction | GCPlaneMask | GCFillStyle | GCStipple | GCTileStipXOrigin |
                         GCTileStipYOrigin | GCSubwindowMode | GCGraphicsExposures,
                     &values);
    return d.display;
}

} // namespace

bool InvertFocusFrame(const RECT& r)
{
    SDrawing& d = Drawing();
    std::lock_guard<std::mutex> guard(d.lock);
    Display* display = Open(d);
    if (!display)
        return false;
    if (r.right <= r.left || r.bottom <= r.top)
        return true;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // The four sides without overlap: a corner inverted twice would not show.
    XFillRectangle(display, d.root, d.gc, r.left, r.top, unsigned(width), 1);
    if (height > 1)
        XFillRectangle(display, d.root, d.gc, r.left, r.bottom - 1, unsigned(width), 1);
    if (height > 2)
    {
        XFillRectangle(display, d.root, d.gc, r.left, r.top + 1, 1, unsigned(height - 2));
        if (width > 1)
            XFillRectangle(display, d.root, d.gc, r.right - 1, r.top + 1, 1, unsigned(height - 2));
    }
    // On the screen before the caller goes on (a second drawing, a capture).
    XSync(display, False);
    return true;
}

} // namespace screen
