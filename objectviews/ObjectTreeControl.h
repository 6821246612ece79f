#pragma once

#include "corekit/TopObjectDisplay.h"
#include "objectviews/Export.h"
#include "objectviews/PersistObjectDropTarget.h"
#include "ui/afx/Controls.h"

class CPersistObject;

// A tree view that is the root display of a display tree: each display below it has a tree item of its
// own, under the item of its parent display (the root for the top level), in list order; an item's data
// is its display. It mirrors selection and label edits into the displays, starts a drag of the object
// under the mouse with the clipboard format "Persist Object", and answers its drop target's query for the
// object under a point. UI thread only.
class OBJECTVIEWS_API CObjectTreeControl : public CTreeCtrl, public CTopObjectDisplay
{
    DECLARE_DYNAMIC(CObjectTreeControl)

public:
    // Without a window: the owner creates it with the tree-view styles it wants, then shows an object or
    // a list with SetObject.
    CObjectTreeControl();
    // Empties the items while the window still exists (as OnDestroy does), when the owner has not
    // destroyed the window itself.
    ~CObjectTreeControl() override;

    // The text of an object's item; base: none. Subclasses name their objects.
    virtual CString GetObjectText(CPersistObject* object);

    // The display side: items are made, found and deleted here for every display of the tree.
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    LONG_PTR CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object, int index) override;
    void DisposeChildDisplayHandle(CObjectDisplay* child) override;
    LONG_PTR GetChildDisplayHandle(CObjectDisplay* child) override;
    // The item of a display that reports a change shows its object's text again.
    void DisplayChanged(CObjectDisplay* display) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSelchanged(NMHDR* header, LRESULT* result);
    afx_msg void OnEndlabeledit(NMHDR* header, LRESULT* result);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnPersistDropQuery(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    CPersistObjectDropTarget mDropTarget;

private:
    // The item whose data is the display, searched below parent (the root for null).
    HTREEITEM FindItem(HTREEITEM parent, CObjectDisplay* display) const;
    // The item under which a display's item goes: its parent display's, or the root.
    HTREEITEM ParentItemOf(CObjectDisplay* child);
};
