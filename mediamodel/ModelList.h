#pragma once

// The owning lists of the model (batch items, slides, converter files) hold objects of one class each.

#include "mediamodel/Export.h"

#include "corekit/PersistList.h"

class MEDIAMODEL_API UModelList
{
public:
    // Appends the object, which the list owns from then on; false, and nothing done, for a null object or
    // one the list holds already (an owning list deletes each entry: one object twice would be deleted
    // twice).
    static bool Add(CPersistList& list, CPersistObject* object);
    // The same, inserted at the index (appended below 0 or beyond the end).
    static bool AddAt(CPersistList& list, CPersistObject* object, int index);
    // Whether Add would take the object.
    static bool CanAdd(const CPersistList& list, const CPersistObject* object);
    // After a load, which creates whatever class the stream names: removes and deletes the objects that
    // are not of the list's class, so that no one takes them for it.
    static void KeepOnly(CPersistList& list, LONG type);
    // The object at index when it is of the class; else null.
    static CPersistObject* GetAt(const CPersistList& list, int index, LONG type);
};
