#pragma once

// For tests of the screen: a window of "another program" on the X11 display of $DISPLAY, opened on a
// connection of its own, with pixels and a cursor the test chooses. No window manager is needed: the
// window stands where it is put.

#include "win32/Types.h"

#include <functional>

struct _XDisplay;

class CX11TestWindow
{
public:
    // Opens and shows the window; IsOpen tells whether that worked (no display: it did not).
    CX11TestWindow(int x, int y, int width, int height);
    ~CX11TestWindow();
    CX11TestWindow(const CX11TestWindow&) = delete;
    CX11TestWindow& operator=(const CX11TestWindow&) = delete;

    bool IsOpen() const { return mWindow != 0; }
    unsigned long Id() const { return mWindow; }

    // Paints each pixel (window coordinates) in its colour; returns once the server has drawn them.
    void Paint(const std::function<COLORREF(int x, int y)>& color);
    // Shows a cursor over the window: a rectangle in one colour, with its hot spot.
    void SetCursor(int width, int height, COLORREF color, int hotX, int hotY);
    // Takes the keyboard focus.
    void Focus();
    // Hides (unmaps) the window, or closes it.
    void Hide();
    void Close();
    // Moves the pointer to a point of the screen.
    void MovePointer(int x, int y);

private:
    void Sync();

    _XDisplay* mDisplay = nullptr;
    unsigned long mWindow = 0;
    unsigned long mCursor = 0;
    int mWidth = 0;
    int mHeight = 0;
};

// Whether an X11 display can be opened (tests of the screen skip themselves without one).
bool HaveX11Display();
