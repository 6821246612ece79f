#pragma once

// A full-screen modal dialog showing a frozen picture of the desktop, on which the user drags a
// rectangle; it ends with OK at the first release of the left button, and the rectangle is read from it
// afterwards. Escape cancels; the mouse and the cursor are given back however it ends.

#include "uikit/CursorGuards.h"
#include "uikit/Export.h"

#include "ui/afx/Dialog.h"
#include "winkit/DragIndicator.h"
#include "winkit/ScreenCapture.h"

class UIKIT_API CDesktopDialog : public CDialog
{
public:
    explicit CDesktopDialog(CWnd* parent = nullptr);
    ~CDesktopDialog() override;

    // The rectangle dragged, in screen pixels; the whole screen until one is.
    unsigned short GetX() const { return mX; }
    unsigned short GetY() const { return mY; }
    unsigned short GetWidth() const { return mWidth; }
    unsigned short GetHeight() const { return mHeight; }

    // Takes the mouse, once.
    void StartTracking();
    // Undraws and deletes the rectangle being dragged.
    void Reset();

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

    CScreenCapture mScreen;
    StSelectCursor* mSelectCursor = nullptr;
    bool mTracking = false;
    CDragIndicator* mIndicator = nullptr;
    unsigned short mX = 0;
    unsigned short mY = 0;
    unsigned short mWidth = 0;
    unsigned short mHeight = 0;

private:
    // Gives the mouse and the cursor back (the end of the drag, Escape, the dialog's end).
    void StopTracking();
};
