#pragma once

// An owner-drawn combo box that paints each item's background (selected items dark blue); subclasses
// draw the items themselves.

#include "uikit/Export.h"

#include "ui/afx/Controls.h"

class UIKIT_API CDrawComboBox : public CComboBox
{
public:
    CDrawComboBox() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The background, and the text colour left in the item's DC: white on 0x800000 when selected, black on
    // white otherwise. No text is drawn here.
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    int CompareItem(LPCOMPAREITEMSTRUCT item) override;
};
