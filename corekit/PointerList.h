#pragma once

#include "corekit/Handle.h"

// An ordered array of untyped pointers, optionally kept sorted; it never owns what it points to.
class COREKIT_API CPointerList
{
public:
    typedef int (*CompareFunction)(const void*, const void*);

    CPointerList() = default;
    CPointerList(const CPointerList& other);
    virtual ~CPointerList() = default;

    CPointerList& operator=(const CPointerList& other);

    void SetCompareFunction(CompareFunction compare) { mCompare = compare; }
    int Add(const void* item);
    int Add(const void* item, int index);
    void Remove(const void* item);
    void RemoveAt(int index);
    void* GetAt(int index) const;
    int GetIndex(const void* item) const;
    void* GetNext(const void* item) const;
    void* GetPrevious(const void* item) const;
    int GetItemCount() const { return static_cast<int>(mItems.GetSize() / sizeof(void*)); }
    void RemoveAll() { mItems.Clean(); }

private:
    void** Slots() const { return reinterpret_cast<void**>(mItems.GetBuffer()); }

    CompareFunction mCompare = nullptr;
    CHandle mItems;
};
