#pragma once

// A small control showing an icon from which the user drags the mouse onto any window of the screen: the
// window under the mouse is outlined while dragging and broadcast when the button is released. Escape,
// a lost mouse and the control's end stop a drag without picking, and take the outline away.

#include "uikit/Export.h"

#include "corekit/Broadcaster.h"
#include "ui/afx/Wnd.h"
#include "winkit/DragIndicator.h"

enum EWindowPickerMessage : LONG
{
    // a: the picker (its CWnd part); b: null.
    MessageWindowPicked = 88433342
};

class UIKIT_API CWindowPicker : public CWnd, public CBroadcaster
{
public:
    // The icon and the drag cursor are uikit's own, when its module is found by its file name.
    CWindowPicker();
    ~CWindowPicker() override;

    // Takes the mouse and outlines the window under it; nothing while a drag runs.
    void StartTracking();
    // Undraws and deletes the outline.
    void Reset();
    // The window at the screen point (the deepest child there) becomes the picked window; it is
    // outlined unless it is maximised.
    void ProcessDrag(CPoint& screenPoint);
    HWND GetWindow() const { return mPickedWindow; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

    HICON mIcon = nullptr;
    HCURSOR mPickerCursor = nullptr;
    HCURSOR mPreviousCursor = nullptr;
    bool mTracking = false;
    CDragIndicator* mIndicator = nullptr;
    HWND mPickedWindow = nullptr;

private:
    // Ends the drag: the outline goes, the mouse and the cursor are given back.
    void StopTracking();
};
