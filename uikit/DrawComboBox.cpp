#include "uikit/DrawComboBox.h"

#include "ui/afx/DC.h"

BOOL CDrawComboBox::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= CBS_OWNERDRAWFIXED | WS_VSCROLL;
    return CComboBox::PreCreateWindow(cs);
}

void CDrawComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&item->rcItem, selected ? RGB(0, 0, 0x80) : RGB(255, 255, 255));
    dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

void CDrawComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CDrawComboBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}
