#pragma once

#include "objectviews/Export.h"
#include "ui/afx/OleDropTarget.h"
#include "win32/Types.h"

class CPersistObject;

// Asks a window which persistent object lies under a point: wParam 0, lParam an SPersistDropQuery; the
// window fills in found and returns 0.
#define WM_PERSIST_DROP_QUERY (WM_USER + 101)

struct SPersistDropQuery
{
    CPersistObject* found; // in: null; out: the object under the point, if any
    LONG x;                // the point in the window's client coordinates
    LONG y;
};

// The drop target for the clipboard format "Persist Object": it asks its window with
// WM_PERSIST_DROP_QUERY which object lies under the pointer, offers the move effect and takes no drop.
// The format's data is the dragged object's address, pointer-sized and meaningful only in this process.
class OBJECTVIEWS_API CPersistObjectDropTarget : public COleDropTarget
{
public:
    CPersistObjectDropTarget() = default;
    ~CPersistObjectDropTarget() override = default;

    // Registers the clipboard format "Persist Object"; run once when the library loads.
    static bool Initialize();

    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

    // The dragged object of the data, but only while it is the object of a drag running in this process
    // and still exists; null otherwise. What a subclass may use of the data.
    static CPersistObject* GetDraggedObject(COleDataObject* data);

    static CLIPFORMAT sPersistObjectFormat;
    static bool sInitialized;

private:
    // The query for the point, answered by the window.
    static CPersistObject* QueryObjectAt(CWnd* wnd, CPoint point);
};
