#pragma once

// A child window that clips its children, for panes that hold controls.

#include "uikit/Export.h"

#include "ui/afx/Wnd.h"

class UIKIT_API CPane : public CWnd
{
public:
    CPane() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    DECLARE_MESSAGE_MAP()
};
