#pragma once

#include "win32/Types.h"
#include "winkit/Export.h"

// The rubber band of a drag drawn directly on the screen: an inverted focus rectangle that a second
// drawing erases. It lives for one drag; the owner calls Undraw before deleting it, which does not erase.
// (objectviews has a node drag indicator of the same name, in a namespace of its own.)
class WINKIT_API CDragIndicator
{
public:
    // Keeps the window and makes a context of the whole display.
    explicit CDragIndicator(HWND window);
    CDragIndicator(const CDragIndicator&) = delete;
    CDragIndicator& operator=(const CDragIndicator&) = delete;
    virtual ~CDragIndicator();

    // The rectangle between the corners, as signed 16-bit values; false before the anchor is set.
    bool GetDrawRect(RECT& rect);
    // Shows the rectangle when it is not shown; a failed drawing leaves it as it was, to try again.
    void Draw();
    // Erases a shown rectangle by drawing it once more.
    void Undraw();
    // The first call sets the anchor; later calls move the other corner there.
    void Drag(short x, short y);
    // Shows a whole rectangle at once (a window's frame).
    void Move(short x1, short y1, short x2, short y2);

private:
    // Kept only: the drawing is on the whole display.
    [[maybe_unused]] HWND mWindow;
    HDC mDc;
    short mX1 = 0;
    short mY1 = 0;
    short mX2 = 0;
    short mY2 = 0;
    bool mStarted = false;
    bool mDrawn = false;
};
