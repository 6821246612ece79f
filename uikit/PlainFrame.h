#pragma once

// A frame window without border or client edge that clips its children.

#include "uikit/Export.h"

#include "ui/afx/Frame.h"

class UIKIT_API CPlainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CPlainFrame)

public:
    CPlainFrame() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    DECLARE_MESSAGE_MAP()
};
