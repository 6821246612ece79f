#include "objectviews/ObjectListControl.h"

#include "corekit/PersistObject.h"
#include "objectviews/ObjectListDisplay.h"
#include "ui/afx/GdiObject.h"
#include "win32/Text.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CObjectListControl, CListCtrl)

BEGIN_MESSAGE_MAP(CObjectListControl, CListCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemchanged)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, OnEndlabeledit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_CLOSE()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNotify)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipNotify)
END_MESSAGE_MAP()

namespace
{
// The length of the longest start of text that fits in size bytes with a terminator, cut between
// characters.
size_t FittingLength(const char* text, size_t length, size_t size)
{
    if (length < size)
        return length;
    size_t cut = size - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}
} // namespace

CObjectListControl::CObjectListControl() = default;

CObjectListControl::~CObjectListControl()
{
    if (m_hWnd)
        DestroyWindow();
}

void CObjectListControl::CreateListHeaders() {}

unsigned CObjectListControl::GetImageListResource(int&, int&)
{
    return 0;
}

CString CObjectListControl::GetObjectText(CPersistObject*, int, bool)
{
    return CString("Error");
}

LONG CObjectListControl::GetObjectImage(CPersistObject*)
{
    return 0;
}

void CObjectListControl::RemoveListHeaders()
{
    CHeaderCtrl* header = m_hWnd ? GetHeaderCtrl() : nullptr;
    if (!header)
        return;
    // A column the list will not delete would keep the header's count forever.
    while (header->GetItemCount() > 0)
        if (!DeleteColumn(0))
            break;
}

void CObjectListControl::SetupImageList()
{
    int width = 48;
    int height = 48;
    const unsigned id = GetImageListResource(width, height);
    if (id == 0)
        return;
    mImageList.DeleteImageList();
    if (!mImageList.Create(width, height, ILC_COLORDDB, 0, 1))
        return;
    CBitmap bitmap;
    if (bitmap.LoadBitmap(id))
        mImageList.Add(&bitmap, RGB(0, 0, 0));
    SetImageList(&mImageList, LVSIL_NORMAL);
    SetImageList(&mImageList, LVSIL_SMALL);
}

int CObjectListControl::GetListIndex(CObjectDisplay* display) const
{
    if (!display || !m_hWnd)
        return -1;
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row)
        if (GetItemData(row) == reinterpret_cast<DWORD_PTR>(display))
            return row;
    return -1;
}

CObjectDisplay* CObjectListControl::GetListDisplay(int row) const
{
    return reinterpret_cast<CObjectDisplay*>(GetItemData(row));
}

bool CObjectListControl::GetCellRect(CPoint& point, CRect& rect, int& row, int& column) const
{
    row = HitTest(point);
    column = 0;
    if (row != -1)
    {
        GetItemRect(row, &rect, LVIR_BOUNDS);
        return true;
    }
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header)
        return false;
    // Right of the last column or over the gaps: the row at the point's height, then the column across.
    CRect label;
    GetItemRect(0, &label, LVIR_LABEL);
    row = HitTest(CPoint(label.left + 1, point.y));
    if (row == -1)
        return false;
    GetItemRect(row, &rect, LVIR_BOUNDS);
    column = -1;
    const int count = header->GetItemCount();
    CRect item;
    for (int i = 0; i < count && column == -1; ++i)
        if (header->GetItemRect(i, &item) && point.x >= item.left && point.x <= item.right)
            column = i;
    if (column == -1)
        column = 0;
    if (header->GetItemRect(column, &item))
    {
        rect.left = item.left;
        rect.right = item.right;
    }
    return true;
}

BOOL CObjectListControl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= LVS_SHOWSELALWAYS;
    if (cs.style & WS_BORDER)
    {
        cs.style &= ~WS_BORDER;
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
    return CListCtrl::PreCreateWindow(cs);
}

INT_PTR CObjectListControl::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    CRect cell;
    int row = -1;
    int column = 0;
    if (!GetCellRect(point, cell, row, column))
        return -1;
    const INT_PTR id = (static_cast<INT_PTR>(row + 1) << 16) | (column + 1);
    if (info)
    {
        info->hwnd = m_hWnd;
        info->uId = static_cast<UINT_PTR>(id);
        info->rect = cell;
        info->lpszText = LPSTR_TEXTCALLBACK;
    }
    return id;
}

CObjectDisplay* CObjectListControl::CreateChildDisplay(CPersistObject* object)
{
    return object ? new CObjectListDisplay(this) : nullptr;
}

LONG_PTR CObjectListControl::CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object,
                                                      int index)
{
    if (!child || !object || !m_hWnd)
        return -1;
    CString text = GetObjectText(object, 0, false);
    const int row = InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, index, text, 0, 0,
                               static_cast<int>(GetObjectImage(object)), reinterpret_cast<LPARAM>(child));
    if (row == -1)
        return -1;
    LVCOLUMN column = {};
    column.mask = LVCF_WIDTH;
    for (int i = 1; GetColumn(i, &column); ++i)
        SetItemText(row, i, GetObjectText(object, i, false));
    return row;
}

void CObjectListControl::DisposeChildDisplayHandle(CObjectDisplay* child)
{
    if (!child)
        return;
    const int row = GetListIndex(child);
    if (row != -1)
        DeleteItem(row);
}

LONG_PTR CObjectListControl::GetChildDisplayHandle(CObjectDisplay* child)
{
    return child ? GetListIndex(child) : -1;
}

void CObjectListControl::DisplayChanged(CObjectDisplay* display)
{
    // Every handle made or disposed of reports the control itself.
    if (display == static_cast<CObjectDisplay*>(this) || !m_hWnd)
        return;
    const LONG_PTR row = GetChildDisplayHandle(display);
    CHeaderCtrl* header = GetHeaderCtrl();
    if (row == -1 || !header)
        return;
    const int count = header->GetItemCount();
    for (int column = 0; column < count; ++column)
        SetItemText(static_cast<int>(row), column, GetObjectText(display->GetObjectA(), column, false));
}

void CObjectListControl::Refresh()
{
    RemoveListHeaders();
    CreateListHeaders();
    CObjectDisplay::Refresh();
}

void CObjectListControl::SelectChild(CObjectDisplay* child, bool selected)
{
    if (!child)
        return;
    CObjectDisplay::SelectChild(child, selected);
    // A display without a row (-1) would change the state of every row.
    const LONG_PTR row = GetChildDisplayHandle(child);
    if (row == -1)
        return;
    const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
    SetItemState(static_cast<int>(row), selected ? both : 0, both);
}

int CObjectListControl::OnCreate(LPCREATESTRUCT cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    SetupImageList();
    return 0;
}

void CObjectListControl::OnDestroy()
{
    // The rows' displays go while the window still exists.
    SelectAll(false);
    SetObject(nullptr);
    CListCtrl::OnDestroy();
}

void CObjectListControl::OnClose()
{
    SelectAll(false);
    SetObject(nullptr);
    CListCtrl::OnClose();
}

void CObjectListControl::OnSetFocus(CWnd* oldWnd)
{
    CListCtrl::OnSetFocus(oldWnd);
}

void CObjectListControl::OnKillFocus(CWnd* newWnd)
{
    CListCtrl::OnKillFocus(newWnd);
}

void CObjectListControl::OnItemchanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(info->uChanged & LVIF_STATE))
        return;
    const bool now = (info->uNewState & LVIS_SELECTED) != 0;
    const bool before = (info->uOldState & LVIS_SELECTED) != 0;
    if (now == before)
        return;
    CObjectDisplay* display = FindDisplayFromHandle(info->iItem);
    if (!display)
        return;
    display->SetSelected(now);
    bool state = now;
    Broadcast(MessageSelectionChanged, display, &state);
}

void CObjectListControl::OnDblclk(NMHDR*, LRESULT* result)
{
    *result = 0;
}

void CObjectListControl::OnEndlabeledit(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if (info->item.iItem == -1)
        return;
    // A cancelled edit gives a null text.
    if (CObjectDisplay* display = FindDisplayFromHandle(info->item.iItem))
        display->SetObjectText(info->item.pszText, 0);
}

BOOL CObjectListControl::OnToolTipNotify(UINT, NMHDR* header, LRESULT* result)
{
    if (header->idFrom == 0)
        return FALSE;
    const int row = static_cast<int>(HIWORD(header->idFrom)) - 1;
    const int column = static_cast<int>(LOWORD(header->idFrom)) - 1;
    CObjectDisplay* display = FindDisplayFromHandle(row);
    CPersistObject* object = display ? display->GetObjectA() : nullptr;
    if (!object)
        return FALSE;
    CString text = GetObjectText(object, column, true);
    const char* bytes = text;
    const size_t length = std::strlen(bytes);
    if (header->code == TTN_NEEDTEXTA)
    {
        auto* tip = reinterpret_cast<NMTTDISPINFOA*>(header);
        const size_t kept = FittingLength(bytes, length, sizeof(mTipBuffer));
        std::memcpy(mTipBuffer, bytes, kept);
        mTipBuffer[kept] = 0;
        tip->lpszText = mTipBuffer;
        tip->hinst = nullptr;
    }
    else
    {
        auto* tip = reinterpret_cast<NMTTDISPINFOW*>(header);
        auto* wide = reinterpret_cast<WCHAR*>(mTipBuffer);
        const int capacity = static_cast<int>(sizeof(mTipBuffer) / sizeof(WCHAR));
        // Cut between characters: the conversion is given only the bytes whose UTF-16 form fits.
        size_t kept = length;
        int units = 0;
        while ((units = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(kept), nullptr, 0)) >=
               capacity)
            kept = FittingLength(bytes, kept, kept);
        MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(kept), wide, capacity);
        wide[units] = 0;
        tip->lpszText = wide;
        tip->hinst = nullptr;
    }
    *result = 0;
    return TRUE;
}
