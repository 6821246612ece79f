#pragma once

#include "uikit/Export.h"

#include "ui/afx/Wnd.h"
#include "winkit/BitmapResizer.h"

// A child window that shows a picture file stretched to its client area.
class UIKIT_API CBitmapWindow : public CWnd
{
public:
    CBitmapWindow() = default;

    // The picture gets the window's current client size and the path; it is loaded and scaled when
    // painted.
    void Load(const char* path);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    void TakeClientSize();

    CBitmapResizer mPicture;

    DECLARE_MESSAGE_MAP()
};
