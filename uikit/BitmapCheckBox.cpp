#include "uikit/BitmapCheckBox.h"

#include "ui/afx/DC.h"

namespace
{
bool Loaded(const CBitmap& bitmap)
{
    return bitmap.GetSafeHandle() != nullptr;
}
} // namespace

void CBitmapCheckBox::SetCheck(int check)
{
    mChecked = check;
    Invalidate(FALSE);
}

BOOL CBitmapCheckBox::LoadCheckedBitmap(const char* name)
{
    mCheckedBitmap.DeleteObject();
    return mCheckedBitmap.LoadBitmap(name);
}

BOOL CBitmapCheckBox::LoadCheckedBitmap(unsigned int id)
{
    mCheckedBitmap.DeleteObject();
    return mCheckedBitmap.LoadBitmap(id);
}

BOOL CBitmapCheckBox::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= BS_OWNERDRAW;
    return CBitmapButton::PreCreateWindow(cs);
}

void CBitmapCheckBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    CBitmap* chosen = nullptr;
    if (mChecked && Loaded(mCheckedBitmap))
        chosen = &mCheckedBitmap;
    else if (Loaded(m_bitmap))
        chosen = &m_bitmap;
    if ((item->itemState & ODS_SELECTED) && Loaded(m_bitmapSel))
        chosen = &m_bitmapSel;
    else if (!chosen && (item->itemState & ODS_FOCUS) && Loaded(m_bitmapFocus))
        chosen = &m_bitmapFocus;
    else if (!chosen && (item->itemState & ODS_DISABLED) && Loaded(m_bitmapDisabled))
        chosen = &m_bitmapDisabled;
    if (!chosen)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(chosen);
    // From the bitmap's corner at the button's size, unscaled: a larger bitmap is cut at the button's edges.
    const RECT& r = item->rcItem;
    dc->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
