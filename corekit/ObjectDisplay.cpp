#include "corekit/ObjectDisplay.h"

#include "corekit/PersistList.h"
#include "corekit/PersistObject.h"

CObjectDisplay::CObjectDisplay(CObjectDisplay* parent) : mParent(parent) {}

CObjectDisplay::~CObjectDisplay()
{
    // The base-class operations run here: a view has already let go of its handles.
    SetObject(nullptr);
}

CObjectDisplay* CObjectDisplay::GetTopDisplay()
{
    CObjectDisplay* display = this;
    while (display->mParent)
        display = display->mParent;
    return display;
}

CObjectDisplay* CObjectDisplay::GetChildDisplay(int index) const
{
    return static_cast<CObjectDisplay*>(mChildren.GetAt(index));
}

bool CObjectDisplay::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageBroadcasterGone && a)
    {
        const void* gone = a;
        // The base forgets the registration; the pointers to the dying object go here.
        CListener::ListenToMessage(msg, a, b);
        if (gone == static_cast<const CBroadcaster*>(mChildList))
        {
            RemoveChildren();
            mChildList = nullptr;
        }
        if (gone == static_cast<const CBroadcaster*>(mObject))
            ForgetObject();
        return true;
    }
    return CListener::ListenToMessage(msg, a, b);
}

void CObjectDisplay::ForgetObject()
{
    SelectAll(false);
    mChanging = true;
    mObject = nullptr;
    SetChildList(nullptr);
    Refresh();
    mChanging = false;
}

bool CObjectDisplay::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    const bool fromList = mChildList ? sender == static_cast<CBroadcaster*>(mChildList)
                                     : mObject && sender == static_cast<CBroadcaster*>(mObject);
    if (fromList && code == NotifyListItemAdded)
    {
        CreateChild(reinterpret_cast<CPersistObject*>(value1), static_cast<int>(value2));
        return true;
    }
    if (fromList && code == NotifyListItemRemoved)
    {
        CObjectDisplay* child = FindChildDisplay(reinterpret_cast<CPersistObject*>(value1));
        if (child)
        {
            child->DisposeDisplayHandle();
            mChildren.Remove(child);
            RemoveChildDisplay(child);
        }
        return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}

LONG_PTR CObjectDisplay::CreateDisplayHandle(CPersistObject* object, int index)
{
    if (!mParent)
        return 0;
    if (index == -1)
        index = mParent->GetChildDisplayCount();
    const LONG_PTR handle = mParent->CreateChildDisplayHandle(this, object, index);
    mParent->DisplayChanged(mParent);
    return handle;
}

LONG_PTR CObjectDisplay::CreateChildDisplayHandle(CObjectDisplay*, CPersistObject*, int)
{
    return 0;
}

void CObjectDisplay::DisposeDisplayHandle()
{
    if (!mParent)
        return;
    mParent->DisposeChildDisplayHandle(this);
    mParent->DisplayChanged(mParent);
}

void CObjectDisplay::DisposeChildDisplayHandle(CObjectDisplay*) {}

void CObjectDisplay::DisplayChanged(CObjectDisplay* display)
{
    if (mParent)
        mParent->DisplayChanged(display);
}

bool CObjectDisplay::SetObject(CPersistObject* object)
{
    if (object == mObject)
        return false;
    SelectAll(false);
    mChanging = true;
    if (mObject)
        mObject->RemoveListener(this);
    mObject = object;
    if (mObject)
        mObject->AddListener(this);
    SetChildList(mObject ? GetList(mObject) : nullptr);
    Refresh();
    mChanging = false;
    return true;
}

CPersistList* CObjectDisplay::GetList(CPersistObject*)
{
    return nullptr;
}

void CObjectDisplay::SetChildList(CPersistList* list)
{
    if (list && list == mChildList)
        return;
    RemoveChildren();
    if (mChildList)
        mChildList->RemoveListener(this);
    mChildList = list;
    if (mChildList)
        mChildList->AddListener(this);
}

void CObjectDisplay::Refresh()
{
    RemoveChildren();
    CreateChildren();
}

void CObjectDisplay::RemoveChildren()
{
    for (int i = GetChildDisplayCount() - 1; i >= 0; --i)
    {
        CObjectDisplay* child = GetChildDisplay(i);
        child->DisposeDisplayHandle();
        RemoveChildDisplay(child);
    }
    mChildren.RemoveAll();
}

void CObjectDisplay::RemoveChildDisplay(CObjectDisplay* child)
{
    if (!child)
        return;
    child->SetObject(nullptr);
    delete child;
}

void CObjectDisplay::CreateChildren()
{
    CPersistList* source = mChildList;
    if (!source && mObject && mObject->IsList())
        source = static_cast<CPersistList*>(mObject);
    if (!source)
        return;
    for (int i = 0; i < source->GetItemCount(); ++i)
    {
        CPersistObject* item = source->GetAt(i);
        CObjectDisplay* child = CreateChildDisplay(item);
        if (!child)
            continue;
        child->CreateDisplayHandle(item, -1);
        mChildren.Add(child);
        child->SetObject(item);
    }
}

CObjectDisplay* CObjectDisplay::CreateChild(CPersistObject* object, int index)
{
    CObjectDisplay* child = CreateChildDisplay(object);
    if (!child)
        return nullptr;
    child->CreateDisplayHandle(object, index);
    mChildren.Add(child, index);
    child->SetObject(object);
    return child;
}

CObjectDisplay* CObjectDisplay::CreateChildDisplay(CPersistObject*)
{
    return nullptr;
}

LONG_PTR CObjectDisplay::GetDisplayHandle()
{
    return mParent ? mParent->GetChildDisplayHandle(this) : 0;
}

LONG_PTR CObjectDisplay::GetChildDisplayHandle(CObjectDisplay*)
{
    return 0;
}

CObjectDisplay* CObjectDisplay::FindChildDisplay(CPersistObject* object) const
{
    for (int i = 0; i < GetChildDisplayCount(); ++i)
    {
        CObjectDisplay* child = GetChildDisplay(i);
        if (child->mObject == object)
            return child;
    }
    return nullptr;
}

CObjectDisplay* CObjectDisplay::FindDisplayFromHandle(LONG_PTR handle)
{
    if (mParent && IsDisplayHandle(handle))
        return this;
    for (int i = 0; i < GetChildDisplayCount(); ++i)
    {
        if (CObjectDisplay* found = GetChildDisplay(i)->FindDisplayFromHandle(handle))
            return found;
    }
    return nullptr;
}

void CObjectDisplay::SetObjectText(char*, LONG) {}

void CObjectDisplay::Redraw() {}

void CObjectDisplay::Select(bool selected)
{
    SetSelected(selected);
    if (mParent)
        mParent->SelectChild(this, selected);
}

bool CObjectDisplay::IsSelected()
{
    return mSelected;
}

void CObjectDisplay::SelectChild(CObjectDisplay* child, bool selected)
{
    bool state = selected;
    Broadcast(MessageSelectionChanged, child, &state);
}

void CObjectDisplay::SelectAll(bool selected)
{
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        GetChildDisplay(i)->Select(selected);
}

int CObjectDisplay::GetSelectionCount()
{
    int count = 0;
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (GetChildDisplay(i)->IsSelected())
            ++count;
    return count;
}

CObjectDisplay* CObjectDisplay::GetSelection()
{
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (GetChildDisplay(i)->IsSelected())
            return GetChildDisplay(i);
    return nullptr;
}

void CObjectDisplay::GetSelection(CPointerList& selection)
{
    selection.RemoveAll();
    for (int i = 0; i < GetChildDisplayCount(); ++i)
        if (GetChildDisplay(i)->IsSelected())
            selection.Add(GetChildDisplay(i));
}

bool CObjectDisplay::CanCopy()
{
    return false;
}

bool CObjectDisplay::CanPaste()
{
    return false;
}

bool CObjectDisplay::CanDelete()
{
    return false;
}

bool CObjectDisplay::CanSelectAll()
{
    return false;
}

void CObjectDisplay::Copy() {}

void CObjectDisplay::Cut() {}

void CObjectDisplay::Paste() {}

void CObjectDisplay::Delete() {}
