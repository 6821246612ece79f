#pragma once

// Freezes the drawing of a window while it lives.

#include "uikit/Export.h"

#include "ui/afx/Wnd.h"

class UIKIT_API StWindowUpdate
{
public:
    // A null window locks nothing.
    explicit StWindowUpdate(CWnd* window);
    virtual ~StWindowUpdate();
    StWindowUpdate(const StWindowUpdate&) = delete;
    StWindowUpdate& operator=(const StWindowUpdate&) = delete;

protected:
    CWnd* mWindow;
};
