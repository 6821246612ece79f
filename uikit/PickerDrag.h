#pragma once

// The steps the desktop and window pickers share, for uikit's own use: a drag's rectangle undrawn and
// deleted, and the mouse taken for a drag and given back.

#include "ui/WinUser.h"
#include "winkit/DragIndicator.h"

class UPickerDrag
{
public:
    static void DeleteIndicator(CDragIndicator*& indicator)
    {
        if (!indicator)
            return;
        indicator->Undraw();
        delete indicator;
        indicator = nullptr;
    }
    // Takes the mouse for the window, once.
    static void Track(HWND window, bool& tracking)
    {
        if (tracking)
            return;
        ::SetCapture(window);
        tracking = true;
    }
    // Gives back the mouse the window still holds; tracking ends.
    static void EndTracking(HWND window, bool& tracking)
    {
        const bool held = tracking && window && ::GetCapture() == window;
        tracking = false;
        if (held)
            ::ReleaseCapture();
    }
};
