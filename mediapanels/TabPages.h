#pragma once

// Two panels on the two tabs of a tab control, as the composite panels hold them.

#include "uikit/Panel.h"

class UTabPages
{
public:
    // Tab 0 shows the first panel and hides the second, tab 1 the reverse; no selection (or a panel not
    // made yet) changes nothing.
    static void Display(CTabCtrl& tabs, CPanel& first, CPanel& second);
    // The tab control over the owner's client area, the panels over its display area; nothing until all
    // are made.
    static void Fill(CWnd& owner, CTabCtrl& tabs, CPanel& first, CPanel& second);
};
