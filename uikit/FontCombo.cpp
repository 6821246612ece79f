#include "uikit/FontCombo.h"

#include "uikit/FontEntry.h"

#include "ui/afx/DC.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CFontCombo, CDrawComboBox)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace
{
int CALLBACK AddEnumeratedFont(const LOGFONT* font, const TEXTMETRIC*, DWORD fontType, LPARAM combo)
{
    ENUMLOGFONTEX entry = *reinterpret_cast<const ENUMLOGFONTEX*>(font);
    reinterpret_cast<CFontCombo*>(combo)->AddFont(&entry, fontType);
    return 1;
}
} // namespace

CFontCombo::~CFontCombo()
{
    // The window may outlive this object's own part: its entries go now.
    if (!m_hWnd)
        return;
    for (int i = 0; i < GetCount(); ++i)
    {
        delete Entry(i);
        SetItemDataPtr(i, nullptr);
    }
}

BOOL CFontCombo::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= CBS_SORT;
    return CDrawComboBox::PreCreateWindow(cs);
}

int CFontCombo::OnCreate(LPCREATESTRUCT cs)
{
    if (CDrawComboBox::OnCreate(cs) == -1)
        return -1;
    LoadFonts();
    return 0;
}

void CFontCombo::LoadFonts()
{
    CClientDC dc(this);
    LOGFONT filter = {};
    filter.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesEx(dc.GetSafeHdc(), &filter, &AddEnumeratedFont, reinterpret_cast<LPARAM>(this), 0);
}

int CFontCombo::AddFont(ENUMLOGFONTEX* font, DWORD fontType)
{
    font->elfLogFont.lfHeight = 90; // tenths of a point
    font->elfLogFont.lfWidth = 0;
    font->elfLogFont.lfWeight = FW_NORMAL;
    CFontEntry* entry = new CFontEntry(*font, fontType);
    CString name = entry->GetFontName();
    int index = AddString(name);
    if (index < 0)
    {
        delete entry;
        return index;
    }
    SetItemDataPtr(index, entry);
    return index;
}

CFontEntry* CFontCombo::Entry(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return static_cast<CFontEntry*>(GetItemDataPtr(index));
}

int CFontCombo::GetFontIndex(const char* face, BYTE charSet)
{
    if (!face)
        return -1;
    for (int i = 0; i < GetCount(); ++i)
    {
        CFontEntry* entry = Entry(i);
        if (!entry)
            continue;
        LOGFONT* log = entry->GetFontInfo();
        if (std::strncmp(log->lfFaceName, face, LF_FACESIZE) == 0 && log->lfCharSet == charSet)
            return i;
    }
    return -1;
}

int CFontCombo::SelectFont(const char* face, BYTE charSet)
{
    int index = GetFontIndex(face, charSet);
    SetCurSel(index);
    return index;
}

LOGFONT* CFontCombo::GetFontInfo(int index)
{
    CFontEntry* entry = Entry(index);
    return entry ? entry->GetFontInfo() : nullptr;
}

LOGFONT* CFontCombo::GetFontInfo(const char* face, BYTE charSet)
{
    return GetFontInfo(GetFontIndex(face, charSet));
}

LOGFONT* CFontCombo::GetSelectedFontInfo()
{
    return GetFontInfo(GetCurSel());
}

void CFontCombo::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDrawComboBox::DrawItem(item);
    if (item->itemID == static_cast<UINT>(-1) || !item->itemData)
        return;
    CFontEntry* entry = reinterpret_cast<CFontEntry*>(item->itemData);
    CDC* dc = CDC::FromHandle(item->hDC);
    CFont font;
    if (!font.CreatePointFontIndirect(entry->GetFontInfo(), dc))
        return;
    CFont* old = dc->SelectObject(&font);
    int mode = dc->SetBkMode(TRANSPARENT);
    RECT r = item->rcItem;
    dc->DrawText(entry->GetFontName(), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

int CFontCombo::CompareItem(LPCOMPAREITEMSTRUCT item)
{
    auto name = [](UINT id, ULONG_PTR data) -> CString
    {
        if (!data)
            return CString();
        if (id == static_cast<UINT>(-1))
            return CString(reinterpret_cast<const char*>(data));
        return reinterpret_cast<CFontEntry*>(data)->GetFontName();
    };
    CString first = name(item->itemID1, item->itemData1);
    CString second = name(item->itemID2, item->itemData2);
    int order = std::strcmp(first, second);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void CFontCombo::DeleteItem(LPDELETEITEMSTRUCT item)
{
    delete reinterpret_cast<CFontEntry*>(item->itemData);
}
