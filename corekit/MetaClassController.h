#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

class CMetaClass;
class CPersistObject;
class CPointerList;

// The process-wide type registry of persistent classes, in order of registration.
class COREKIT_API CMetaClassController
{
public:
    // Builds the registry's list (at library load, before any metaclass); Terminate frees it at unload.
    static void Initialize();
    static void Terminate();

    // Appends the entry unless an entry with the entry's current type is registered already.
    static void AddMetaClass(CMetaClass* metaClass);
    static void RemoveMetaClass(CMetaClass* metaClass);
    // The first registered entry with the type, null when none.
    static CMetaClass* GetMetaClass(LONG type);
    // A new object of the type; null when the type is not registered or has no factory.
    static CPersistObject* CreateOne(LONG type);

    static CPointerList* mClassList;
};
