#pragma once

// A resizable control bar that hosts a panel or a dialog along a side of a frame window, or floating in a
// small frame of its own. Docked, it has a gripper strip with a close and a dock-toggle button, and a
// resize edge on the side that faces the frame's interior; dragging that edge resizes the bar.

#include "uikit/Export.h"

#include "ui/afx/Dialog.h"
#include "ui/afx/Frame.h"
#include "ui/afx/GdiObject.h"
#include "ui/afx/Point.h"
#include "ui/afx/Rect.h"
#include "ui/afx/Size.h"
#include "ui/afx/String.h"

class CPanel;

class UIKIT_API CCoolDialogBar : public CControlBar
{
    DECLARE_DYNAMIC(CCoolDialogBar)

public:
    CCoolDialogBar();
    ~CCoolDialogBar() override;

    // The panel's template makes its dialog. The style's alignment bits choose the side it docks on.
    using CControlBar::Create;
    BOOL Create(CWnd* parent, CPanel* panel, const char* title, ULONG style);
    BOOL Create(CWnd* parent, CDialog* dialog, const char* title, UINT templateId, ULONG style);

    // Updates the hosted dialog's controls along the frame's command route.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;

    // Resizing by the edge: the mouse is captured and an inverted bar follows it.
    void StartTracking();
    void StopTracking(bool accept);
    void OnInvertTracker(const CRect& rect);
    // Docked along the top or the bottom.
    bool IsHorz() const;
    // A point of the hosted area as a point of the bar's window.
    CPoint& ClientToWnd(CPoint& point) const;

    // Docked or floating (in a small frame of its own).
    void ToggleDocking();
    // The widths of the strips around the hosted area, for the side the bar is on (none when floating).
    CRect GetInsets() const;
    // In the bar's window: the close and dock-toggle buttons and the resize edge.
    CRect GetCloseButtonRect() const;
    CRect GetToggleButtonRect() const;
    CRect GetEdgeRect() const;
    CDialog* GetDialog() const { return mDialog; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* wnd);

    BOOL CreateBar(CWnd* parent, const char* title, ULONG style);
    // The floating size is the dialog's; docked, the edge and the border come on top.
    void TakeDialogSizes(CSize dialog);
    void PlaceDialog();
    void Relayout();
    DWORD Side() const { return mSide; }
    // The tracker bar for a mouse point (bar coordinates), in the frame's client coordinates.
    CRect TrackerAt(CPoint point) const;
    // The frame's client extent along the resize direction.
    int FrameExtent() const;
    void DrawGripper(CDC& dc, const CRect& window);

    COLORREF mHighlight;
    COLORREF mShadow;
    CSize mMinSize{32, 32};
    CSize mHorzDockSize{200, 200};
    CSize mVertDockSize{200, 200};
    CSize mFloatSize{200, 200};
    int mEdge = 6;
    int mBorder = 3;
    int mGripper = 20;
    CBrush mFaceBrush;
    int mFrameMargin = 3;
    int mCaptionHeight;
    CSize mMinTrack;

    CString mTitle;
    CDialog* mDialog = nullptr;
    DWORD mSide = CBRS_ALIGN_TOP;
    CFrameWnd* mDockFrame = nullptr;
    CMiniFrameWnd* mFloatFrame = nullptr;
    bool mTracking = false;
    CPoint mTrackStart;
    CPoint mTrackEnd;
    CRect mTracker;
    CBrush mHalftone;

    DECLARE_MESSAGE_MAP()
};
