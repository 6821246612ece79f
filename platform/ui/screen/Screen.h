#pragma once

// The screen of the X11 display named by $DISPLAY, for the window system and the GDI: its size and
// pixels, the pointer and its cursor, and the top-level windows of other programs. A private connection is
// opened on first use (and again when $DISPLAY changes); without a display every query fails. Safe from
// any thread. Internal to the ui library.
//
// Windows of other programs get window handles of their own kind (ForeignHandle), which the window
// system answers from the X server; their input belongs to one thread id, kScreenInputThread, to which a
// thread may attach its input (AttachThreadInput) to read the cursor shown on the screen.

#include "win32/Types.h"

#include <cstdint>
#include <vector>

namespace screen
{

// Whether a display is open.
bool Available();
// The screen's size in pixels; false without a display.
bool Size(int* width, int* height);
// Bits per pixel of the screen's pixels (16, 24 or 32); 0 without a display.
int BitsPerPixel();

// Copies the screen's pixels of the rectangle into 32-bit pixels (blue, green, red, 0; top line first;
// stride bytes a line); what lies outside the screen is black. Through shared memory where the server
// offers it. False without a display.
bool Grab(int x, int y, int width, int height, uint8_t* pixels, int stride);

// The pointer on the screen.
bool PointerPosition(POINT* point);
bool MovePointer(int x, int y);

// The cursor shown now: premultiplied ARGB pixels, top line first.
struct SCursorImage
{
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    unsigned long serial = 0; // the same for the same cursor
    std::vector<uint32_t> pixels;
};
bool CursorImage(SCursorImage* image);

// Top-level windows, by their X window id; 0 for none. A window manager's frame counts as its client's
// window; the rectangle is the frame's.
unsigned long ForegroundWindow();
unsigned long WindowAt(int x, int y);
bool WindowExists(unsigned long window);
bool WindowRect(unsigned long window, RECT* rect);
bool WindowClientSize(unsigned long window, SIZE* size);
// Minimised, or not shown.
bool WindowIconic(unsigned long window);
// The process that made the window, when it says so; 0 otherwise.
DWORD WindowProcess(unsigned long window);

// Input attached to the screen's (kScreenInputThread), counted per thread; false without a display, and
// when detaching what was not attached.
bool AttachInput(DWORD thread, bool attach);
bool IsInputAttached(DWORD thread);

// Window handles of other programs' windows.
constexpr DWORD kScreenInputThread = 0x7FFFFFFE;
HWND ForeignHandle(unsigned long window);
bool IsForeignHandle(HWND hwnd);
unsigned long ForeignWindow(HWND hwnd);

} // namespace screen
