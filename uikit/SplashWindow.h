#pragma once

// A borderless top-most window that shows a bitmap centred on the desktop for some seconds, or until it
// is clicked, and then frees itself.

#include "uikit/Export.h"

#include "ui/afx/Frame.h"
#include "ui/afx/GdiObject.h"

class UIKIT_API CSplashWindow : public CFrameWnd
{
    DECLARE_DYNCREATE(CSplashWindow)

public:
    CSplashWindow() = default;

    // A splash window of the bitmap (through the resource chain) for the seconds; nothing is shown when
    // the bitmap cannot be loaded.
    static void SplashWindow(unsigned int bitmapId, LONG seconds);
    // uikit's own splash picture for 3 seconds.
    static void DefaultSplash();

    virtual void Splash(unsigned int bitmapId, LONG seconds);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    void Close();

    CBitmap mBitmap;
    UINT_PTR mCloseTimer = 0;

    DECLARE_MESSAGE_MAP()
};
