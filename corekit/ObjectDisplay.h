#pragma once

#include "corekit/Broadcaster.h"
#include "corekit/Export.h"
#include "corekit/Listener.h"
#include "corekit/PointerList.h"

class CPersistObject;
class CPersistList;

enum ESelectionMessage : LONG
{
    // a: the child display whose selection changed; b: a bool* with its new state, valid during the
    // broadcast only.
    MessageSelectionChanged = 3499634
};

// The model side of a view of a persistent object and its list: a tree of displays that mirrors the
// object and, level by level, the items of its list, kept in step as items are added and removed. The
// tree draws nothing; a view derives from it and makes, finds and disposes of each child's display
// handle (a row, a tree item, an address) through the handle operations. UI thread only.
//
// A displayed object or child list that is destroyed is forgotten on its destruction message, so the
// display never touches it afterwards.
class COREKIT_API CObjectDisplay : public CListener, public CBroadcaster
{
public:
    explicit CObjectDisplay(CObjectDisplay* parent);
    // Not copyable: a member-wise copy would share, and delete twice, the children it owns.
    CObjectDisplay(const CObjectDisplay&) = delete;
    CObjectDisplay& operator=(const CObjectDisplay&) = delete;
    ~CObjectDisplay() override;

    bool ListenToMessage(LONG msg, const void* a, const void* b) override;
    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    virtual LONG_PTR CreateDisplayHandle(CPersistObject* object, int index);
    virtual LONG_PTR CreateChildDisplayHandle(CObjectDisplay* child, CPersistObject* object, int index);
    virtual void DisposeDisplayHandle();
    virtual void DisposeChildDisplayHandle(CObjectDisplay* child);
    virtual void DisplayChanged(CObjectDisplay* display);
    // False when the object is shown already; else rebinds and rebuilds the children.
    virtual bool SetObject(CPersistObject* object);
    virtual CPersistList* GetList(CPersistObject* object);
    virtual void Refresh();
    virtual void RemoveChildren();
    virtual void RemoveChildDisplay(CObjectDisplay* child);
    virtual void CreateChildren();
    virtual CObjectDisplay* CreateChild(CPersistObject* object, int index);
    virtual CObjectDisplay* CreateChildDisplay(CPersistObject* object);
    virtual LONG_PTR GetDisplayHandle();
    virtual LONG_PTR GetChildDisplayHandle(CObjectDisplay* child);
    virtual void SetObjectText(char* text, LONG length);
    virtual void Redraw();
    virtual void Select(bool selected);
    virtual bool IsSelected();
    virtual void SelectChild(CObjectDisplay* child, bool selected);
    virtual void SelectAll(bool selected);
    virtual bool CanCopy();
    virtual bool CanPaste();
    virtual bool CanDelete();
    virtual bool CanSelectAll();
    virtual void Copy();
    virtual void Cut();
    virtual void Paste();
    virtual void Delete();

    CObjectDisplay* GetParentDisplay() const { return mParent; }
    CObjectDisplay* GetTopDisplay();
    CPersistObject* GetObjectA() const { return mObject; }
    CPersistList* GetChildList() const { return mChildList; }
    void SetChildList(CPersistList* list);
    int GetChildDisplayCount() const { return mChildren.GetItemCount(); }
    CObjectDisplay* GetChildDisplay(int index) const;
    CObjectDisplay* FindChildDisplay(CPersistObject* object) const;
    // Depth first, this display first; the root of a tree never matches.
    CObjectDisplay* FindDisplayFromHandle(LONG_PTR handle);
    bool IsDisplayHandle(LONG_PTR handle) { return GetDisplayHandle() == handle; }
    void SetSelected(bool selected) { mSelected = selected; }
    bool IsChanging() const { return mChanging; }
    int GetSelectionCount();
    CObjectDisplay* GetSelection();
    void GetSelection(CPointerList& selection);

private:
    // What SetObject (null) does for an object that no longer exists: nothing of it is touched.
    void ForgetObject();

    CObjectDisplay* mParent;
    CPersistObject* mObject = nullptr;
    CPersistList* mChildList = nullptr;
    CPointerList mChildren;
    bool mChanging = false;
    bool mSelected = false;
};
