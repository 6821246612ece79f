#include "objectviews/PersistObjectDropTarget.h"

#include "objectviews/PersistObjectDrag.h"
#include "ui/afx/Wnd.h"
#include "win32/GlobalMemory.h"

#include <cstring>

CLIPFORMAT CPersistObjectDropTarget::sPersistObjectFormat = 0;
bool CPersistObjectDropTarget::sInitialized = false;

bool CPersistObjectDropTarget::Initialize()
{
    sPersistObjectFormat = static_cast<CLIPFORMAT>(::RegisterClipboardFormat("Persist Object"));
    return true;
}

CPersistObject* CPersistObjectDropTarget::QueryObjectAt(CWnd* wnd, CPoint point)
{
    SPersistDropQuery query{nullptr, point.x, point.y};
    if (wnd)
        wnd->SendMessage(WM_PERSIST_DROP_QUERY, 0, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

DROPEFFECT CPersistObjectDropTarget::OnDragOver(CWnd* wnd, COleDataObject*, DWORD, CPoint point)
{
    QueryObjectAt(wnd, point);
    return DROPEFFECT_MOVE;
}

BOOL CPersistObjectDropTarget::OnDrop(CWnd* wnd, COleDataObject*, DROPEFFECT, CPoint point)
{
    QueryObjectAt(wnd, point);
    return FALSE;
}

CPersistObject* CPersistObjectDropTarget::GetDraggedObject(COleDataObject* data)
{
    HGLOBAL block = data ? data->GetGlobalData(sPersistObjectFormat) : nullptr;
    if (!block)
        return nullptr;
    void* address = nullptr;
    if (GlobalSize(block) == sizeof(address))
        if (const void* bytes = GlobalLock(block))
        {
            std::memcpy(&address, bytes, sizeof(address));
            GlobalUnlock(block);
        }
    GlobalFree(block);
    return StPersistObjectDrag::LiveObject(address);
}
