#pragma once

// A skin location that places a window: its rectangle in its parent's client coordinates.

#include "uikit/Export.h"
#include "uikit/SkinLocation.h"

#include "ui/afx/Wnd.h"

class UIKIT_API CSkinWindowLocation : public CSkinLocation
{
public:
    // The window is borrowed; its current rectangle is taken when it exists.
    CSkinWindowLocation(const char* name, CWnd* window);

    // Stores the window and takes its current rectangle.
    void SetWindow(CWnd* window);
    // The window's current rectangle becomes the location's (owners call it before SaveAll when the
    // window may have moved).
    void GetWindowInfo();
    // The base load, then the window is moved to the rectangle; false without a window.
    bool Load() override;

protected:
    CWnd* mWindow = nullptr;
};
