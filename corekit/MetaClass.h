#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

class CPersistObject;

// A persistent class's entry in the type registry: its type code and its factory. Construction registers
// the entry while its type is still 0, so each class sets its type before the next metaclass is built.
class COREKIT_API CMetaClass
{
public:
    typedef CPersistObject* (*NewObjectFunc)();

    CMetaClass();
    // A copy takes type and factory and is not registered.
    CMetaClass(const CMetaClass& other);
    virtual ~CMetaClass();

    CMetaClass& operator=(const CMetaClass& other);

    void SetType(LONG type) { mType = type; }
    LONG GetType() const { return mType; }
    void SetNewObjectFunc(NewObjectFunc factory) { mFactory = factory; }
    // The factory's new object, null without a factory.
    CPersistObject* CreateOne() const;

private:
    LONG mType = 0;
    NewObjectFunc mFactory = nullptr;
};
