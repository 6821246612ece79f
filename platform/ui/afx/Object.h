/*
 * Gives classes a record of their name, size, factory and base, for type tests and creation at run
 * time. The DECLARE macros go in the class body and the matching IMPLEMENT macros in one source
 * file, where they define the record and the GetRuntimeClass override. Each macro-made record
 * points to its base's record, so IsKindOf and DYNAMIC_DOWNCAST can climb from an object's own
 * class towards CObject.
 */
#pragma once

// CObject and run-time class information: RUNTIME_CLASS, IsKindOf and dynamic creation.

#include "ui/Export.h"
#include "win32/Types.h"

class CObject;

struct UI_API CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)();
    // Null in CObject's record, which ends the chain.
    const CRuntimeClass* m_pBaseClass;

    // Null for a class that is not dynamically creatable.
    CObject* CreateObject() const;
    // A class counts as derived from itself.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

// RUNTIME_CLASS(CObject) becomes &CObject::classCObject. The records are const objects, so nothing
// may be written through the pointer.
#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

// Leaves the class body in a public section, so private members after it need their own label.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static const CRuntimeClass class##class_name;                                                            \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

// Only the address of the base's record is taken, so that record need not be initialised first.
#define IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, pfnNew)                                         \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)),  \
                                                         pfnNew, RUNTIME_CLASS(base_class_name)};            \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                       \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, nullptr)

// The class needs a default constructor; whoever calls CreateObject owns the new object.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, &class_name::CreateObject)

// Evaluates object up to three times, so pass an expression without side effects.
#define DYNAMIC_DOWNCAST(class_name, object)                                                                 \
    ((object) && (object)->IsKindOf(RUNTIME_CLASS(class_name)) ? static_cast<class_name*>(object) : nullptr)

class UI_API CObject
{
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    // A class without the macros answers with the record of its nearest base that has them.
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
