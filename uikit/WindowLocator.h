#pragma once

// Keeps a child window placed as its parent is resized: each edge follows a fixed share of the parent's
// size change, in 1/256 (0: the edge stays, 256: it follows the parent's edge). Every move is computed from
// the geometry recorded by SetWindow, so a parent resized back restores the window exactly.

#include "uikit/Export.h"

#include "ui/afx/Wnd.h"
#include "win32/Types.h"

class UIKIT_API CWindowLocator
{
public:
    CWindowLocator() = default;
    virtual ~CWindowLocator() = default;

    // Records the parent's client rectangle and the window's rectangle in it.
    void SetWindow(CWnd* window);
    void SetLeft(unsigned short share) { mLeft = share; }
    void SetRight(unsigned short share) { mRight = share; }
    void SetTop(unsigned short share) { mTop = share; }
    void SetBottom(unsigned short share) { mBottom = share; }
    // Places the window for the parent's current size; nothing without a window or a parent.
    void Move();

protected:
    CWnd* mWindow = nullptr;
    RECT mParentRect = {};
    RECT mWindowRect = {};
    unsigned short mLeft = 0;
    unsigned short mRight = 100;
    unsigned short mTop = 0;
    unsigned short mBottom = 100;
};
