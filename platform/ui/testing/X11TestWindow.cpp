#include "ui/testing/X11TestWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

bool HaveX11Display()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

CX11TestWindow::CX11TestWindow(int x, int y, int width, int height) : mWidth(width), mHeight(height)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || !(mDisplay = XOpenDisplay(name)))
    {
        std::fprintf(stderr, "test window: cannot open the display \"%s\"\n", name ? name : "");
        return;
    }
    int screen = DefaultScreen(mDisplay);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True; // no window manager moves it
    attributes.background_pixel = BlackPixel(mDisplay, screen);
    attributes.event_mask = StructureNotifyMask;
    Window window = XCreateWindow(mDisplay, RootWindow(mDisplay, screen), x, y, unsigned(width),
                                  unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    long pid = getpid();
    XChangeProperty(mDisplay, window, XInternAtom(mDisplay, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    XMapRaised(mDisplay, window);
    // Shown once the server says it is mapped.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool mapped = false;
    while (!mapped && std::chrono::steady_clock::now() < deadline)
    {
        XEvent event;
        if (XCheckTypedWindowEvent(mDisplay, window, MapNotify, &event))
            mapped = true;
        else
            usleep(1000);
    }
    if (mapped)
        mWindow = window;
    else
    {
        std::fprintf(stderr, "test window: not shown within 5 seconds\n");
        XDestroyWindow(mDisplay, window);
    }
    Sync();
}

CX11TestWindow::~CX11TestWindow()
{
    Close();
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

void CX11TestWindow::Sync()
{
    if (mDisplay)
        XSync(mDisplay, False);
}

void CX11TestWindow::Paint(const std::function<COLORREF(int x, int y)>& color)
{
    if (!mWindow)
        return;
    int screen = DefaultScreen(mDisplay);
    Visual* visual = DefaultVisual(mDisplay, screen);
    XImage* image = XCreateImage(mDisplay, visual, unsigned(DefaultDepth(mDisplay, screen)), ZPixmap, 0,
                                 nullptr, unsigned(mWidth), unsigned(mHeight), 32, 0);
    image->data = static_cast<char*>(std::calloc(size_t(image->bytes_per_line) * mHeight, 1));
    auto place = [](unsigned long value, unsigned long mask)
    {
        int shift = 0;
        while (mask && !(mask & 1))
        {
            mask >>= 1;
            ++shift;
        }
        return ((value * mask + 127) / 255) << shift;
    };
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
        {
            COLORREF c = color(x, y);
            XPutPixel(image, x, y,
                      place(GetRValue(c), visual->red_mask) | place(GetGValue(c), visual->green_mask) |
                          place(GetBValue(c), visual->blue_mask));
        }
    GC gc = XCreateGC(mDisplay, mWindow, 0, nullptr);
    XPutImage(mDisplay, mWindow, gc, image, 0, 0, 0, 0, unsigned(mWidth), unsigned(mHeight));
    XFreeGC(mDisplay, gc);
    XDestroyImage(image);
    Sync();
}

void CX11TestWindow::SetCursor(int width, int height, COLORREF color, int hotX, int hotY)
{
    if (!mWindow)
        return;
    std::vector<char> ones(size_t((width + 7) / 8) * height, char(0xFF));
    Pixmap bits = XCreateBitmapFromData(mDisplay, mWindow, ones.data(), unsigned(width), unsigned(height));
    XColor foreground{}, background{};
    foreground.red = static_cast<unsigned short>(GetRValue(color) * 257);
    foreground.green = static_cast<unsigned short>(GetGValue(color) * 257);
    foreground.blue = static_cast<unsigned short>(GetBValue(color) * 257);
    foreground.flags = background.flags = DoRed | DoGreen | DoBlue;
    if (mCursor)
        XFreeCursor(mDisplay, mCursor);
    mCursor =
        XCreatePixmapCursor(mDisplay, bits, bits, &foreground, &background, unsigned(hotX), unsigned(hotY));
    XFreePixmap(mDisplay, bits);
    XDefineCursor(mDisplay, mWindow, mCursor);
    Sync();
}

void CX11TestWindow::Focus()
{
    if (!mWindow)
        return;
    XSetInputFocus(mDisplay, mWindow, RevertToPointerRoot, CurrentTime);
    Sync();
}

void CX11TestWindow::Hide()
{
    if (!mWindow)
        return;
    XUnmapWindow(mDisplay, mWindow);
    Sync();
}

void CX11TestWindow::Close()
{
    if (!mWindow)
        return;
    XDestroyWindow(mDisplay, mWindow);
    mWindow = 0;
    if (mCursor)
        XFreeCursor(mDisplay, mCursor);
    mCursor = 0;
    Sync();
}

void CX11TestWindow::MovePointer(int x, int y)
{
    if (!mDisplay)
        return;
    XWarpPointer(mDisplay, None, RootWindow(mDisplay, DefaultScreen(mDisplay)), 0, 0, 0, 0, x, y);
    Sync();
}
