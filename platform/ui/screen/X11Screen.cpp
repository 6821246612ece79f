#include "ui/screen/Screen.h"

// Xlib first: the extensions' headers build on it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <X11/extensions/Xfixes.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace screen
{

namespace
{

// The connection and what was learnt about the server. Everything is used under the lock.
struct SConnection
{
    std::mutex lock;
    Display* display = nullptr;
    std::string name; // the $DISPLAY it was opened for
    bool tried = false;
    bool stopped = false; // the library is unloading: no display any more
    Window root = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int bitsPerPixel = 0;
    Visual* visual = nullptr;
    bool fixes = false;
    bool sharedMemory = false;
    // The shared-memory image of the last grab's size.
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    Atom wmState = 0;
    Atom activeWindow = 0;
    Atom wmPid = 0;
    // Threads whose input is attached to the screen's (a count for each attachment).
    std::multiset<DWORD> attached;
};
// Built when the library loads (ui::StartScreen); nothing is opened until first use.
SConnection* sConnection = nullptr;

// X errors of our connection are recorded instead of ending the program; others go to the handler that
// was there before.
int (*sPreviousHandler)(Display*, XErrorEvent*) = nullptr;
bool sErrorSeen = false;

int RecordError(Display* display, XErrorEvent* event)
{
    if (display == sConnection->display)
    {
        sErrorSeen = true;
        return 0;
    }
    return sPreviousHandler ? sPreviousHandler(display, event) : 0;
}

// Brackets requests whose errors are expected (a window that is gone): Failed tells whether any came.
class StErrorTrap
{
public:
    explicit StErrorTrap(Display* display) : mDisplay(display)
    {
        XSync(mDisplay, False);
        sErrorSeen = false;
        sPreviousHandler = XSetErrorHandler(RecordError);
    }
    ~StErrorTrap()
    {
        XSync(mDisplay, False);
        XSetErrorHandler(sPreviousHandler);
    }
    bool Failed()
    {
        XSync(mDisplay, False);
        return sErrorSeen;
    }

private:
    Display* mDisplay;
};

void FreeImage(SConnection& c)
{
    if (!c.image)
        return;
    XShmDetach(c.display, &c.segment);
    XDestroyImage(c.image);
    shmdt(c.segment.shmaddr);
    c.image = nullptr;
    c.segment = XShmSegmentInfo{};
}

void Close(SConnection& c)
{
    FreeImage(c);
    if (c.display)
        XCloseDisplay(c.display);
    c.display = nullptr;
}

// The open display, opened (or opened anew for another $DISPLAY) when needed; null without one.
Display* Open(SConnection& c)
{
    if (c.stopped)
        return nullptr;
    const char* current = std::getenv("DISPLAY");
    std::string name = current ? current : "";
    if (c.tried && name == c.name)
        return c.display;
    Close(c);
    c.tried = true;
    c.name = name;
    if (name.empty())
        return nullptr;
    c.display = XOpenDisplay(name.c_str());
    if (!c.display)
        return nullptr;
    int screen = DefaultScreen(c.display);
    c.root = RootWindow(c.display, screen);
    c.width = DisplayWidth(c.display, screen);
    c.height = DisplayHeight(c.display, screen);
    c.depth = DefaultDepth(c.display, screen);
    c.visual = DefaultVisual(c.display, screen);
    c.bitsPerPixel = c.depth;
    int formats = 0;
    if (XPixmapFormatValues* list = XListPixmapFormats(c.display, &formats))
    {
        for (int i = 0; i < formats; ++i)
            if (list[i].depth == c.depth)
                c.bitsPerPixel = list[i].bits_per_pixel;
        XFree(list);
    }
    int event = 0, error = 0;
    c.fixes = XFixesQueryExtension(c.display, &event, &error);
    c.sharedMemory = XShmQueryExtension(c.display);
    c.wmState = XInternAtom(c.display, "WM_STATE", False);
    c.activeWindow = XInternAtom(c.display, "_NET_ACTIVE_WINDOW", False);
    c.wmPid = XInternAtom(c.display, "_NET_WM_PID", False);
    return c.display;
}

// A shared-memory image of the size, kept for the next grab; null when the server cannot share memory
// with us (then plain requests carry the pixels).
XImage* SharedImage(SConnection& c, int width, int height)
{
    if (!c.sharedMemory)
        return nullptr;
    if (c.image && c.image->width == width && c.image->height == height)
        return c.image;
    FreeImage(c);
    XImage* image =
        XShmCreateImage(c.display, c.visual, (unsigned)c.depth, ZPixmap, nullptr, &c.segment, width, height);
    if (!image)
    {
        c.sharedMemory = false;
        return nullptr;
    }
    c.segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (c.segment.shmid < 0)
    {
        XDestroyImage(image);
        c.sharedMemory = false;
        return nullptr;
    }
    c.segment.shmaddr = image->data = static_cast<char*>(shmat(c.segment.shmid, nullptr, 0));
    c.segment.readOnly = False;
    bool attached = false;
    if (c.segment.shmaddr != reinterpret_cast<char*>(-1))
    {
        StErrorTrap trap(c.display);
        attached = XShmAttach(c.display, &c.segment) && !trap.Failed();
    }
    // Marked for removal now: it goes once both sides have let go of it.
    shmctl(c.segment.shmid, IPC_RMID, nullptr);
    if (!attached)
    {
        if (c.segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(c.segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        c.segment = XShmSegmentInfo{};
        c.sharedMemory = false; // a server elsewhere: not again
        return nullptr;
    }
    c.image = image;
    return image;
}

int ShiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1))
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// One channel of a pixel, scaled to eight bits.
uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    unsigned long value = (pixel & mask) >> ShiftOf(mask);
    unsigned long max = mask >> ShiftOf(mask);
    return static_cast<uint8_t>((value * 255 + max / 2) / max);
}

void CopyImage(XImage* image, uint8_t* pixels, int stride)
{
    bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                  image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < image->height; ++y)
    {
        uint8_t* out = pixels + size_t(y) * stride;
        if (direct)
        {
            const auto* in =
                reinterpret_cast<const uint8_t*>(image->data) + size_t(y) * image->bytes_per_line;
            for (int x = 0; x < image->width; ++x, in += 4, out += 4)
            {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 0;
            }
            continue;
        }
        for (int x = 0; x < image->width; ++x, out += 4)
        {
            unsigned long pixel = XGetPixel(image, x, y);
            out[0] = Channel(pixel, image->blue_mask);
            out[1] = Channel(pixel, image->green_mask);
            out[2] = Channel(pixel, image->red_mask);
            out[3] = 0;
        }
    }
}

bool HasWmState(SConnection& c, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(c.display, window, c.wmState, 0, 2, False, AnyPropertyType, &type,
                                    &format, &count, &after, &data) == Success &&
                 type != None;
    if (data)
        XFree(data);
    return found;
}

// The window a window manager's frame holds (the one with WM_STATE), searched depth first; the frame
// itself when none is found.
Window ClientOf(SConnection& c, Window frame, int depth = 0)
{
    if (HasWmState(c, frame))
        return frame;
    if (depth > 4)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(c.display, frame, &root, &parent, &children, &count))
    {
        for (unsigned int i = count; i-- > 0 && !found;)
            found = ClientOf(c, children[i], depth + 1);
        if (children)
            XFree(children);
    }
    return found || depth > 0 ? found : frame;
}

// The child of the root that holds the window: its frame, or itself.
Window TopLevelOf(SConnection& c, Window window)
{
    for (int guard = 0; window && window != c.root && guard < 64; ++guard)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(c.display, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == c.root)
            return window;
        window = parent;
    }
    return 0;
}

unsigned long CardinalProperty(SConnection& c, Window window, Atom property, Atom wantedType)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(c.display, window, property, 0, 1, False, wantedType, &type, &format, &count,
                           &after, &data) == Success &&
        type == wantedType && format == 32 && count == 1 && data)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}

// Runs work(connection) with the display open and X errors trapped; failed when there is no display or an
// error came.
template <typename Work>
bool WithDisplay(Work work)
{
    std::lock_guard<std::mutex> guard(sConnection->lock);
    if (!Open(*sConnection))
        return false;
    StErrorTrap trap(sConnection->display);
    bool ok = work(*sConnection);
    return !trap.Failed() && ok;
}

} // namespace

bool Available()
{
    std::lock_guard<std::mutex> guard(sConnection->lock);
    return Open(*sConnection) != nullptr;
}

bool Size(int* width, int* height)
{
    std::lock_guard<std::mutex> guard(sConnection->lock);
    if (!Open(*sConnection))
        return false;
    *width = sConnection->width;
    *height = sConnection->height;
    return true;
}

int BitsPerPixel()
{
    std::lock_guard<std::mutex> guard(sConnection->lock);
    return Open(*sConnection) ? sConnection->bitsPerPixel : 0;
}

bool Grab(int x, int y, int width, int height, uint8_t* pixels, int stride)
{
    if (width <= 0 || height <= 0)
        return true;
    for (int row = 0; row < height; ++row)
        std::memset(pixels + size_t(row) * stride, 0, size_t(width) * 4);
    return WithDisplay(
        [&](SConnection& c)
        {
            // Only the part on the screen can be read.
            int left = std::max(x, 0), top = std::max(y, 0);
            int right = std::min(x + width, c.width), bottom = std::min(y + height, c.height);
            if (left >= right || top >= bottom)
                return true;
            uint8_t* target = pixels + size_t(top - y) * stride + size_t(left - x) * 4;
            if (XImage* shared = SharedImage(c, right - left, bottom - top))
            {
                if (XShmGetImage(c.display, c.root, shared, left, top, AllPlanes))
                {
                    CopyImage(shared, target, stride);
                    return true;
                }
                // Refused: plain requests from now on, and this error is not the grab's.
                XSync(c.display, False);
                sErrorSeen = false;
                FreeImage(c);
                c.sharedMemory = false;
            }
            XImage* image = XGetImage(c.display, c.root, left, top, unsigned(right - left),
                                      unsigned(bottom - top), AllPlanes, ZPixmap);
            if (!image)
                return false;
            CopyImage(image, target, stride);
            XDestroyImage(image);
            return true;
        });
}

bool PointerPosition(POINT* point)
{
    return WithDisplay(
        [&](SConnection& c)
        {
            Window root = 0, child = 0;
            int rootX = 0, rootY = 0, winX = 0, winY = 0;
            unsigned int mask = 0;
            if (!XQueryPointer(c.display, c.root, &root, &child, &rootX, &rootY, &winX, &winY, &mask))
                return false;
            *point = POINT{rootX, rootY};
            return true;
        });
}

bool MovePointer(int x, int y)
{
    return WithDisplay(
        [&](SConnection& c)
        {
            XWarpPointer(c.display, None, c.root, 0, 0, 0, 0, x, y);
            return true;
        });
}

bool CursorImage(SCursorImage* out)
{
    return WithDisplay(
        [&](SConnection& c)
        {
            if (!c.fixes)
                return false;
            XFixesCursorImage* image = XFixesGetCursorImage(c.display);
            if (!image)
                return false;
            out->width = image->width;
            out->height = image->height;
            out->hotX = image->xhot;
            out->hotY = image->yhot;
            out->serial = image->cursor_serial;
            out->pixels.resize(size_t(image->width) * image->height);
            // Each pixel comes in an unsigned long.
            for (size_t i = 0; i < out->pixels.size(); ++i)
                out->pixels[i] = static_cast<uint32_t>(image->pixels[i]);
            XFree(image);
            return true;
        });
}

unsigned long ForegroundWindow()
{
    unsigned long found = 0;
    WithDisplay(
        [&](SConnection& c)
        {
            Window window = CardinalProperty(c, c.root, c.activeWindow, XA_WINDOW);
            if (!window)
            {
                int revert = 0;
                XGetInputFocus(c.display, &window, &revert);
                if (window == PointerRoot || window == None)
                    return true;
                window = TopLevelOf(c, window);
            }
            found = window ? ClientOf(c, window) : 0;
            return true;
        });
    return found;
}

unsigned long WindowAt(int x, int y)
{
    unsigned long found = 0;
    WithDisplay(
        [&](SConnection& c)
        {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(c.display, c.root, &root, &parent, &children, &count))
                return false;
            // Children come bottom first: the topmost shown one under the point.
            for (unsigned int i = count; i-- > 0 && !found;)
            {
                XWindowAttributes a;
                if (!XGetWindowAttributes(c.display, children[i], &a) || a.map_state != IsViewable ||
                    a.c_class != InputOutput)
                    continue;
                if (x >= a.x && x < a.x + a.width + 2 * a.border_width && y >= a.y &&
                    y < a.y + a.height + 2 * a.border_width)
                    found = ClientOf(c, children[i]);
            }
            if (children)
                XFree(children);
            return true;
        });
    return found;
}

bool WindowExists(unsigned long window)
{
    return WithDisplay(
        [&](SConnection& c)
        {
            XWindowAttributes a;
            return XGetWindowAttributes(c.display, window, &a) != 0;
        });
}

bool WindowRect(unsigned long window, RECT* rect)
{
    return WithDisplay(
        [&](SConnection& c)
        {
            Window frame = TopLevelOf(c, window);
            XWindowAttributes a;
            if (!frame || !XGetWindowAttributes(c.display, frame, &a))
                return false;
            int bw = a.border_width;
            *rect = RECT{a.x, a.y, a.x + a.width + 2 * bw, a.y + a.height + 2 * bw};
            return true;
        });
}

bool WindowClientSize(unsigned long window, SIZE* size)
{
    return WithDisplay(
        [&](SConnection& c)
        {
            XWindowAttributes a;
            if (!XGetWindowAttributes(c.display, window, &a))
                return false;
            *size = SIZE{a.width, a.height};
            return true;
        });
}

bool WindowIconic(unsigned long window)
{
    bool iconic = false;
    WithDisplay(
        [&](SConnection& c)
        {
            constexpr unsigned long kIconicState = 3;
            XWindowAttributes a;
            if (!XGetWindowAttributes(c.display, window, &a))
                return false;
            iconic = a.map_state != IsViewable ||
                     CardinalProperty(c, window, c.wmState, c.wmState) == kIconicState;
            return true;
        });
    return iconic;
}

DWORD WindowProcess(unsigned long window)
{
    DWORD pid = 0;
    WithDisplay(
        [&](SConnection& c)
        {
            pid = static_cast<DWORD>(CardinalProperty(c, window, c.wmPid, XA_CARDINAL));
            return true;
        });
    return pid;
}

namespace
{
// Handles of other programs' windows: the X window id above a tag no handle of ours reaches.
constexpr uintptr_t kForeignTag = uintptr_t(1) << 40;
} // namespace

HWND ForeignHandle(unsigned long window)
{
    return window ? reinterpret_cast<HWND>(kForeignTag | uintptr_t(window & 0xFFFFFFFF)) : nullptr;
}

bool IsForeignHandle(HWND hwnd)
{
    return (reinterpret_cast<uintptr_t>(hwnd) & ~uintptr_t(0xFFFFFFFF)) == kForeignTag;
}

unsigned long ForeignWindow(HWND hwnd)
{
    return IsForeignHandle(hwnd) ? static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd) & 0xFFFFFFFF)
                                 : 0;
}

bool AttachInput(DWORD thread, bool attach)
{
    std::lock_guard<std::mutex> guard(sConnection->lock);
    if (!Open(*sConnection))
        return false;
    if (attach)
        sConnection->attached.insert(thread);
    else
    {
        auto found = sConnection->attached.find(thread);
        if (found == sConnection->attached.end())
            return false;
        sConnection->attached.erase(found);
    }
    return true;
}

bool IsInputAttached(DWORD thread)
{
    std::lock_guard<std::mutex> guard(sConnection->lock);
    return sConnection->attached.count(thread) > 0;
}

} // namespace screen

namespace ui
{

void StartScreen()
{
    screen::sConnection = new screen::SConnection;
}

void StopScreen()
{
    std::lock_guard<std::mutex> guard(screen::sConnection->lock);
    screen::Close(*screen::sConnection);
    // The record stays: a thread still running at exit may ask it, and finds no display.
    screen::sConnection->stopped = true;
}

} // namespace ui
