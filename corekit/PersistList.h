#pragma once

#include "corekit/Export.h"
#include "corekit/PersistObject.h"
#include "corekit/PointerList.h"

class CMetaClass;

// A persistent list of persistent objects; saved as the object header, the count, then per item its type
// code and the item. An owning list deletes its items when it is cleaned, loaded, assigned or destroyed.
class COREKIT_API CPersistList : public CPersistObject
{
public:
    explicit CPersistList(bool owns);
    // Takes the other list's owns flag, then copies as assignment does.
    CPersistList(const CPersistList& other);
    ~CPersistList() override;

    // Cleans, then adds a clone of each of the other list's items; the owns flag stays. Returns the
    // other list's item count.
    int operator=(const CPersistList& other);

    static CPersistObject* Create();
    static bool Initialize();

    LONG GetObjectType() const override;
    bool IsInstanceOf(LONG type) const override;
    bool IsList() const override;
    void Clean() override;
    CPersistObject* Clone() const override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // Inserts at index (outside the list appends) and notifies NotifyListItemAdded with the index asked.
    virtual void AddAt(CPersistObject* object, int index);
    virtual void Add(CPersistObject* object);
    // Removes the first occurrence and notifies NotifyListItemRemoved, also when it was absent. Never
    // deletes the object.
    virtual void Remove(CPersistObject* object);

    int GetIndex(const CPersistObject* object) const { return mItems.GetIndex(object); }
    CPersistObject* GetAt(int index) const { return static_cast<CPersistObject*>(mItems.GetAt(index)); }
    int GetItemCount() const { return mItems.GetItemCount(); }
    bool OwnsItems() const { return mOwns; }

    // Built by corekit's start-up, before any other library registers its classes.
    static CMetaClass* sMetaClass;
    static bool sInitialized;

private:
    CPointerList mItems;
    bool mOwns;
};
