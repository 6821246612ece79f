#include "uikit/FontSizeCombo.h"

#include "ui/afx/DC.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CFontSizeCombo, CComboBox)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace
{
const char* const kSizes[] = {"8",  "9",  "10", "11", "12", "13", "14", "16", "18",
                              "20", "22", "24", "26", "28", "36", "48", "72"};
} // namespace

int CFontSizeCombo::OnCreate(LPCREATESTRUCT cs)
{
    if (CComboBox::OnCreate(cs) == -1)
        return -1;
    for (const char* size : kSizes)
        AddString(size);
    ShowSize();
    return 0;
}

void CFontSizeCombo::SetSize(int size)
{
    mSize = size;
    if (m_hWnd)
        ShowSize();
}

void CFontSizeCombo::ShowSize()
{
    CString text;
    text.Format("%d", mSize);
    // Only the item equal to the number: 1 does not select 10, nor 2 select 20.
    for (int i = 0; i < GetCount(); ++i)
    {
        CString item;
        GetLBText(i, item);
        if (item == text)
        {
            SetCurSel(i);
            return;
        }
    }
    SetCurSel(-1);
    SetWindowText(text);
}

int CFontSizeCombo::GetSize() const
{
    CString text;
    GetWindowText(text);
    return static_cast<int>(std::strtol(text, nullptr, 10));
}

void CFontSizeCombo::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&item->rcItem, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CString text;
    if (item->itemID == static_cast<UINT>(-1))
        text.Format("%d", mSize);
    else
        GetLBText(static_cast<int>(item->itemID), text);
    int mode = dc->SetBkMode(TRANSPARENT);
    RECT r = item->rcItem;
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc->SetBkMode(mode);
}
