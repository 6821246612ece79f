#pragma once

// A window that lets the user drag a rectangle over the desktop, drawn on the screen itself. Escape, a
// lost mouse and the window's end stop the drag and take the rectangle away.

#include "uikit/Export.h"

#include "ui/afx/Wnd.h"
#include "winkit/DragIndicator.h"

class UIKIT_API CDesktopDrag : public CWnd
{
public:
    CDesktopDrag() = default;
    ~CDesktopDrag() override;

    // Takes the mouse, once.
    void StartTracking();
    // Undraws and deletes the rectangle.
    void Reset();

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnCaptureChanged(CWnd* wnd);

    DECLARE_MESSAGE_MAP()

    bool mTracking = false;
    CDragIndicator* mIndicator = nullptr;

private:
    void StopTracking();
    void DragTo(CPoint point);
};
