#include "mediamodel/ModelList.h"

bool UModelList::CanAdd(const CPersistList& list, const CPersistObject* object)
{
    return object != nullptr && list.GetIndex(object) < 0;
}

bool UModelList::Add(CPersistList& list, CPersistObject* object)
{
    if (!CanAdd(list, object))
        return false;
    list.Add(object);
    return true;
}

bool UModelList::AddAt(CPersistList& list, CPersistObject* object, int index)
{
    if (!CanAdd(list, object))
        return false;
    list.AddAt(object, index);
    return true;
}

void UModelList::KeepOnly(CPersistList& list, LONG type)
{
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
    {
        CPersistObject* object = list.GetAt(i);
        if (object->IsInstanceOf(type))
            continue;
        list.Remove(object);
        if (list.OwnsItems())
            delete object;
    }
}

CPersistObject* UModelList::GetAt(const CPersistList& list, int index, LONG type)
{
    CPersistObject* object = list.GetAt(index);
    return object != nullptr && object->IsInstanceOf(type) ? object : nullptr;
}
