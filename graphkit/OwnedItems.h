#pragma once

// The lists of the media system registry own what they point to: emptied from the last item to the first,
// each out of the list and then deleted. Internal to graphkit.

#include "corekit/PointerList.h"

namespace graphkit
{
template <typename T>
void DeleteOwned(CPointerList& list)
{
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
    {
        T* item = static_cast<T*>(list.GetAt(i));
        list.RemoveAt(i);
        delete item;
    }
}
} // namespace graphkit
