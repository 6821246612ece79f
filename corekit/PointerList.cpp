#include "corekit/PointerList.h"

#include <cstring>

CPointerList::CPointerList(const CPointerList& other) : mCompare(other.mCompare), mItems(other.mItems) {}

CPointerList& CPointerList::operator=(const CPointerList& other)
{
    mCompare = other.mCompare;
    mItems = other.mItems;
    return *this;
}

int CPointerList::Add(const void* item)
{
    const int count = GetItemCount();
    int index = count;
    if (mCompare)
    {
        for (int i = 0; i < count; ++i)
        {
            if (mCompare(Slots()[i], item) > 0)
            {
                index = i;
                break;
            }
        }
    }
    return Add(item, index);
}

int CPointerList::Add(const void* item, int index)
{
    const int count = GetItemCount();
    if (index < 0 || index > count)
        index = count;
    mItems.Insert(reinterpret_cast<const unsigned char*>(&item), sizeof(void*),
                  static_cast<ULONG>(index) * sizeof(void*));
    return index;
}

void CPointerList::Remove(const void* item) { RemoveAt(GetIndex(item)); }

void CPointerList::RemoveAt(int index)
{
    const int count = GetItemCount();
    if (index < 0 || index >= count)
        return;
    void** slots = Slots();
    std::memmove(slots + index, slots + index + 1, (count - index - 1) * sizeof(void*));
    mItems.SetSize(mItems.GetSize() - sizeof(void*));
}

void* CPointerList::GetAt(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return Slots()[index];
}

int CPointerList::GetIndex(const void* item) const
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i)
        if (Slots()[i] == item)
            return i;
    return -1;
}

void* CPointerList::GetNext(const void* item) const
{
    const int index = GetIndex(item);
    return index < 0 ? nullptr : GetAt(index + 1);
}

void* CPointerList::GetPrevious(const void* item) const
{
    const int index = GetIndex(item);
    return index <= 0 ? nullptr : GetAt(index - 1);
}
