#pragma once

// What the panels of the library share: icons on buttons from the resource chain, locators set from their
// shares, and lining a panel's stretching field up with a window beside it.

#include "mediapanels/Export.h"

#include "ui/afx/Controls.h"
#include "uikit/WindowLocator.h"

class MEDIAPANELS_API UPanelUtils
{
public:
    // The icon from the module of the resource chain that holds it; nothing when none does.
    static void SetButtonIcon(CButton& button, unsigned int iconId);
    // Shares of the parent's size change in 1/256 for each edge; then records the control.
    static void Locate(CWindowLocator& locator, CWnd& control, unsigned short left, unsigned short right,
                       unsigned short top, unsigned short bottom);
    // Changes the panel's width, keeping its left edge, top and height, so that the field (a child of the
    // panel that stretches with it) ends where the window ends; both in one parent. Nothing for a null
    // window.
    static void AlignRightWith(CWnd& panel, CWnd& field, CWnd* window);
};
