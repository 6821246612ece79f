#pragma once

#include "corekit/TopObjectDisplay.h"
#include "objectviews/Export.h"
#include "ui/afx/Controls.h"

class CPersistObject;

// A list view that shows the items of a persistent list, one row per item, and keeps the rows in step
// with the list: it is the root display of a display tree whose child displays are the rows. A row's
// item data is its display, so rows are found by their data and their indices may shift freely. A
// subclass decides the columns, the pictures and the cell texts through the four hooks. UI thread only.
class OBJECTVIEWS_API CObjectListControl : public CListCtrl, public CTopObjectDisplay
{
    DECLARE_DYNAMIC(CObjectListControl)

public:
    // Without a window: the owner creates it (with the list-view styles it wants), then shows a list
    // with SetObject. Multiple selection.
    CObjectListControl();
    // Empties the rows while the window still exists (as OnDestroy does), when the owner has not
    // destroyed the window itself.
    ~CObjectListControl() override;

    // Hooks for subclasses. The columns; base: none.
    virtual void CreateListHeaders();
    // The id of the bitmap that holds the row pictures side by side, and the size of one picture (the
    // caller presets 48 by 48); 0 for no pictures. Base: 0.
    virtual unsigned GetImageListResource(int& width, int& height);
    // The text of a cell; forTip asks for the text of its tool tip. Base: "Error".
    virtual CString GetObjectText(CPersistObject* object, int column, bool forTip);
    // The picture index of a row. Base: 0.
    virtual LONG GetObjectImage(CPersistObject* object);

    // Deletes the columns while the window and its header exist.
    void RemoveListHeaders();
    void SetupImageList();
    // The first row whose item data is the display; -1 for null or none.
    int GetListIndex(CObjectDisplay* display) const;
    CObjectDisplay* GetListDisplay(int row) const;
    // The cell under a client point: its rectangle, row and column; false when no row lies there.
    bool GetCellRect(CPoint& point, CRect& rect, int& row, int& column) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A tool per cell: id ((row + 1) << 16) | (column + 1), its text asked for by callback.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

    // The display side.
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override;
    LONG_PTR CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object, int index) override;
    void DisposeChildDisplayHandle(CObjectDisplay* child) override;
    LONG_PTR GetChildDisplayHandle(CObjectDisplay* child) override;
    void DisplayChanged(CObjectDisplay* display) override;
    // Columns and rows anew.
    void Refresh() override;
    void SelectChild(CObjectDisplay* child, bool selected) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnItemchanged(NMHDR* header, LRESULT* result);
    afx_msg virtual void OnDblclk(NMHDR* header, LRESULT* result);
    afx_msg void OnEndlabeledit(NMHDR* header, LRESULT* result);
    afx_msg BOOL OnToolTipNotify(UINT id, NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

    CImageList mImageList;
    // The text of the tool tip being shown: multibyte (at most 519 bytes) or UTF-16 (at most 259 units),
    // each with its terminator.
    alignas(WCHAR) char mTipBuffer[520] = {};
};
