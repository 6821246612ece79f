#include "objectviews/ObjectTreeControl.h"

#include "corekit/PersistObject.h"
#include "objectviews/ObjectTreeDisplay.h"
#include "objectviews/PersistObjectDrag.h"
#include "ui/afx/OleDataSource.h"
#include "win32/GlobalMemory.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CObjectTreeControl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CObjectTreeControl, CTreeCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_NOTIFY_REFLECT(TVN_SELCHANGEDA, OnSelchanged)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndlabeledit)
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_PERSIST_DROP_QUERY, OnPersistDropQuery)
END_MESSAGE_MAP()

CObjectTreeControl::CObjectTreeControl() = default;

CObjectTreeControl::~CObjectTreeControl()
{
    if (m_hWnd)
        DestroyWindow();
}

CString CObjectTreeControl::GetObjectText(CPersistObject*)
{
    return CString();
}

CObjectDisplay* CObjectTreeControl::CreateChildDisplay(CPersistObject* object)
{
    return object ? new CObjectTreeDisplay(this) : nullptr;
}

HTREEITEM CObjectTreeControl::FindItem(HTREEITEM parent, CObjectDisplay* display) const
{
    for (HTREEITEM item = GetChildItem(parent ? parent : TVI_ROOT); item; item = GetNextSiblingItem(item))
    {
        if (GetItemData(item) == reinterpret_cast<DWORD_PTR>(display))
            return item;
        if (HTREEITEM found = FindItem(item, display))
            return found;
    }
    return nullptr;
}

HTREEITEM CObjectTreeControl::ParentItemOf(CObjectDisplay* child)
{
    CObjectDisplay* parent = child->GetParentDisplay();
    if (!parent || parent == static_cast<CObjectDisplay*>(this))
        return TVI_ROOT;
    auto item = reinterpret_cast<HTREEITEM>(GetChildDisplayHandle(parent));
    return item ? item : TVI_ROOT;
}

LONG_PTR CObjectTreeControl::CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object,
                                                      int index)
{
    if (!child || !object || !m_hWnd)
        return 0;
    HTREEITEM parent = ParentItemOf(child);
    // The index is the child's place among its siblings: after the one before it, when there is one.
    HTREEITEM after = index <= 0 ? TVI_FIRST : TVI_LAST;
    if (index > 0)
    {
        HTREEITEM sibling = GetChildItem(parent);
        for (int i = 1; sibling && i < index; ++i)
            sibling = GetNextSiblingItem(sibling);
        if (sibling)
            after = sibling;
    }
    HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_PARAM, GetObjectText(object), 0, 0, 0, 0,
                                reinterpret_cast<LPARAM>(child), parent, after);
    if (auto* tree = dynamic_cast<CObjectTreeDisplay*>(child))
        tree->SetTreeItem(item);
    return reinterpret_cast<LONG_PTR>(item);
}

void CObjectTreeControl::DisposeChildDisplayHandle(CObjectDisplay* child)
{
    if (!child)
        return;
    // The items below it go with it; their displays find none afterwards.
    if (auto item = reinterpret_cast<HTREEITEM>(GetChildDisplayHandle(child)))
        DeleteItem(item);
    if (auto* tree = dynamic_cast<CObjectTreeDisplay*>(child))
        tree->SetTreeItem(nullptr);
}

LONG_PTR CObjectTreeControl::GetChildDisplayHandle(CObjectDisplay* child)
{
    if (!child || !m_hWnd)
        return 0;
    auto* tree = dynamic_cast<CObjectTreeDisplay*>(child);
    if (tree && tree->GetTreeItem() && GetItemData(tree->GetTreeItem()) == reinterpret_cast<DWORD_PTR>(child))
        return reinterpret_cast<LONG_PTR>(tree->GetTreeItem());
    return reinterpret_cast<LONG_PTR>(FindItem(nullptr, child));
}

void CObjectTreeControl::DisplayChanged(CObjectDisplay* display)
{
    if (display == static_cast<CObjectDisplay*>(this) || !display)
        return;
    if (auto item = reinterpret_cast<HTREEITEM>(GetChildDisplayHandle(display)))
        SetItemText(item, GetObjectText(display->GetObjectA()));
}

int CObjectTreeControl::OnCreate(LPCREATESTRUCT cs)
{
    if (CTreeCtrl::OnCreate(cs) == -1)
        return -1;
    mDropTarget.Register(this);
    return 0;
}

void CObjectTreeControl::OnDestroy()
{
    SetObject(nullptr);
    CTreeCtrl::OnDestroy();
}

void CObjectTreeControl::OnSelchanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    HTREEITEM item = GetSelectedItem();
    if (CObjectDisplay* display = item ? FindDisplayFromHandle(reinterpret_cast<LONG_PTR>(item)) : nullptr)
        SelectChild(display, true);
}

void CObjectTreeControl::OnEndlabeledit(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    if (!info->item.hItem)
        return;
    // A cancelled edit gives a null text.
    if (CObjectDisplay* display = FindDisplayFromHandle(reinterpret_cast<LONG_PTR>(info->item.hItem)))
        display->SetObjectText(info->item.pszText, 0);
}

void CObjectTreeControl::OnLButtonDown(UINT, CPoint point)
{
    // The tree selects as usual first.
    Default();
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    CRect rect;
    if (!item || !(flags & TVHT_ONITEM) || !GetItemRect(item, &rect, FALSE))
        return;
    CObjectDisplay* display = FindDisplayFromHandle(reinterpret_cast<LONG_PTR>(item));
    CPersistObject* object = display ? display->GetObjectA() : nullptr;
    if (!object)
        return;
    // The object's address, whole, for the drop targets of this process; the drag record lets a target
    // tell whether the object still exists when it looks.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, sizeof(object));
    if (void* bytes = GlobalLock(block))
    {
        std::memcpy(bytes, &object, sizeof(object));
        GlobalUnlock(block);
    }
    StPersistObjectDrag drag(object);
    COleDataSource source;
    source.CacheGlobalData(CPersistObjectDropTarget::sPersistObjectFormat, block);
    source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    // Nothing of the item or its display is touched after the drag: either may have gone meanwhile.
}

LRESULT CObjectTreeControl::OnPersistDropQuery(WPARAM, LPARAM lParam)
{
    auto* query = reinterpret_cast<SPersistDropQuery*>(lParam);
    if (!query)
        return 0;
    UINT flags = 0;
    HTREEITEM item = HitTest(CPoint(query->x, query->y), &flags);
    if (item && (flags & TVHT_ONITEM))
        if (CObjectDisplay* display = FindDisplayFromHandle(reinterpret_cast<LONG_PTR>(item)))
            query->found = display->GetObjectA();
    return 0;
}
