#include "ui/afx/Controls.h"

#include "ui/afx/DC.h"

#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CImageList, CObject)

// ---- Image lists ----------------------------------------------------------------------------------------

CImageList::~CImageList()
{
    if (!mBorrowed)
        DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list)
{
    if (!list)
        return nullptr;
    static std::mutex lock;
    static auto* map = new std::unordered_map<HIMAGELIST, CImageList*>;
    std::lock_guard<std::mutex> guard(lock);
    CImageList*& slot = (*map)[list];
    if (!slot)
    {
        slot = new CImageList;
        slot->m_hImageList = list;
        slot->mBorrowed = true;
    }
    return slot;
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    if (!list || m_hImageList)
        return FALSE;
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    return ::ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    return Attach(::ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    return Create(MAKEINTRESOURCE(bitmapId), cx, grow, mask);
}

BOOL CImageList::Create(LPCTSTR bitmapName, int cx, int grow, COLORREF mask)
{
    CBitmap strip;
    if (!strip.LoadBitmap(bitmapName))
        return FALSE;
    BITMAP info = {};
    strip.GetBitmap(&info);
    if (cx <= 0 || info.bmWidth <= 0)
        return FALSE;
    UINT flags = ILC_COLOR24 | (mask != CLR_NONE ? ILC_MASK : 0);
    if (!Create(cx, info.bmHeight, flags, info.bmWidth / cx, grow))
        return FALSE;
    if (mask != CLR_NONE)
        ::ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(strip), mask);
    else
        ::ImageList_Add(m_hImageList, static_cast<HBITMAP>(strip), nullptr);
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    return bitmap ? ::ImageList_Add(m_hImageList, static_cast<HBITMAP>(*bitmap),
                                    mask ? static_cast<HBITMAP>(*mask) : nullptr)
                  : -1;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    return bitmap ? ::ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(*bitmap), mask) : -1;
}

BOOL CImageList::Replace(int index, CBitmap* bitmap, CBitmap* mask)
{
    return bitmap ? ::ImageList_Replace(m_hImageList, index, static_cast<HBITMAP>(*bitmap),
                                        mask ? static_cast<HBITMAP>(*mask) : nullptr)
                  : FALSE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style)
{
    return dc ? ::ImageList_Draw(m_hImageList, index, dc->m_hDC, point.x, point.y, style) : FALSE;
}

BOOL CImageList::DragEnter(CWnd* lock, CPoint point)
{
    return ::ImageList_DragEnter(lock ? lock->m_hWnd : nullptr, point.x, point.y);
}

BOOL CImageList::DragLeave(CWnd* lock)
{
    return ::ImageList_DragLeave(lock ? lock->m_hWnd : nullptr);
}

CImageList* CTabCtrl::SetImageList(CImageList* list)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int kind)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                    reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CListCtrl::GetImageList(int kind) const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind)
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                    reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CTreeCtrl::GetImageList(UINT kind) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, kind)));
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item)
{
    HIMAGELIST list =
        reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
    if (!list)
        return nullptr;
    // The caller owns and deletes the new list.
    CImageList* image = new CImageList;
    image->Attach(list);
    return image;
}
