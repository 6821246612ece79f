#include "corekit/PersistList.h"

#include "corekit/MetaClass.h"
#include "corekit/MetaClassController.h"
#include "corekit/PersistStorage.h"

CMetaClass* CPersistList::sMetaClass = nullptr;
bool CPersistList::sInitialized = false;

CPersistList::CPersistList(bool owns) : mOwns(owns) {}

CPersistList::CPersistList(const CPersistList& other) : CPersistObject(other), mOwns(other.mOwns)
{
    *this = other;
}

CPersistList::~CPersistList()
{
    CPersistList::Clean();
    mItems.RemoveAll();
}

int CPersistList::operator=(const CPersistList& other)
{
    if (&other == this)
        return GetItemCount();
    CPersistObject::operator=(other);
    Clean();
    for (int i = 0; i < other.GetItemCount(); ++i)
        Add(other.GetAt(i)->Clone());
    return other.GetItemCount();
}

CPersistObject* CPersistList::Create()
{
    return new CPersistList(true);
}

bool CPersistList::Initialize()
{
    if (!sMetaClass)
        return false;
    sMetaClass->SetType(PersistTypeList);
    sMetaClass->SetNewObjectFunc(Create);
    return true;
}

LONG CPersistList::GetObjectType() const
{
    return PersistTypeList;
}

bool CPersistList::IsInstanceOf(LONG type) const
{
    return type == PersistTypeList || CPersistObject::IsInstanceOf(type);
}

bool CPersistList::IsList() const
{
    return true;
}

void CPersistList::Clean()
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
    {
        CPersistObject* item = GetAt(i);
        if (!item)
            continue;
        Remove(item);
        if (mOwns)
            delete item;
    }
}

CPersistObject* CPersistList::Clone() const
{
    auto* copy = new CPersistList(true);
    *copy = *this;
    return copy;
}

void CPersistList::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(static_cast<LONG>(GetItemCount()));
    for (int i = 0; i < GetItemCount(); ++i)
    {
        const CPersistObject* item = GetAt(i);
        storage.Save(item->GetObjectType());
        item->Save(storage);
    }
}

namespace
{
// Lists within lists: no stored object nests them deeper than a few levels. A stream that does comes from
// damage or malice, and loading it recursively would overflow the stack.
const int kDeepestList = 256;
thread_local int sListDepth = 0;

class StListDepth
{
public:
    StListDepth() { ++sListDepth; }
    ~StListDepth() { --sListDepth; }
    StListDepth(const StListDepth&) = delete;
    StListDepth& operator=(const StListDepth&) = delete;
};
} // namespace

void CPersistList::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    const StListDepth depth;
    if (sListDepth > kDeepestList)
    {
        storage.AbandonLoad();
        return;
    }
    LONG count = 0;
    storage.Load(count);
    for (LONG i = 0; i < count && storage.IsLoadComplete(); ++i)
    {
        LONG type = 0;
        storage.Load(type);
        CPersistObject* item = CMetaClassController::CreateOne(type);
        if (!item)
        {
            // The stream carries no lengths: an item that cannot be read cannot be skipped either.
            storage.AbandonLoad();
            break;
        }
        item->Load(storage);
        Add(item);
    }
}

void CPersistList::AddAt(CPersistObject* object, int index)
{
    mItems.Add(object, index);
    Notify(NotifyListItemAdded, reinterpret_cast<LONG_PTR>(object), index);
}

void CPersistList::Add(CPersistObject* object)
{
    mItems.Add(object, -1);
    Notify(NotifyListItemAdded, reinterpret_cast<LONG_PTR>(object), -1);
}

void CPersistList::Remove(CPersistObject* object)
{
    mItems.Remove(object);
    Notify(NotifyListItemRemoved, reinterpret_cast<LONG_PTR>(object), 0);
}
