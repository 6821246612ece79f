#pragma once

// What every persistent class of the media model shares: its entry in the type registry, its common
// operations and the setter protocol of its properties.

#include "mediamodel/Export.h"

#include "corekit/Broadcaster.h"
#include "corekit/MetaClass.h"
#include "corekit/PersistObject.h"
#include "ui/afx/String.h"

#include <new>

// In the class body: the registry entry (built at the library's load), the factory and the operations
// every class overrides.
#define DECLARE_MODEL_CLASS(name)                                                                            \
public:                                                                                                      \
    static CMetaClass* sMetaClass;                                                                           \
    static bool sInitialized;                                                                                \
    /* A new default object; null when memory runs out. */                                                   \
    static CPersistObject* Create();                                                                         \
    /* Types the registry entry and gives it the factory. */                                                 \
    static bool Initialize();                                                                                \
    LONG GetObjectType() const override;                                                                     \
    bool IsInstanceOf(LONG type) const override;                                                             \
    CPersistObject* Clone() const override;

// In the class's source file, with the class's base within the model (or CPersistObject) and its code.
#define IMPLEMENT_MODEL_CLASS(name, base, code)                                                              \
    CMetaClass* name::sMetaClass = nullptr;                                                                  \
    bool name::sInitialized = false;                                                                         \
    CPersistObject* name::Create()                                                                           \
    {                                                                                                        \
        return new (std::nothrow) name;                                                                      \
    }                                                                                                        \
    bool name::Initialize()                                                                                  \
    {                                                                                                        \
        if (!sMetaClass)                                                                                     \
            return false;                                                                                    \
        sMetaClass->SetType(code);                                                                           \
        sMetaClass->SetNewObjectFunc(Create);                                                                \
        return true;                                                                                         \
    }                                                                                                        \
    LONG name::GetObjectType() const                                                                         \
    {                                                                                                        \
        return code;                                                                                         \
    }                                                                                                        \
    bool name::IsInstanceOf(LONG type) const                                                                 \
    {                                                                                                        \
        return type == code || base::IsInstanceOf(type);                                                     \
    }                                                                                                        \
    CPersistObject* name::Clone() const                                                                      \
    {                                                                                                        \
        name* copy = new name;                                                                               \
        *copy = *this;                                                                                       \
        return copy;                                                                                         \
    }

// In the class body, in the order of the class's properties: a property's virtual validator (the value to
// store for the one asked) and side effect (run after a change), its setter and its getter. The text form
// takes a C string, stores a CString and lends it.
#define MODEL_PROPERTY(name, type, field)                                                                    \
    virtual type Validate##name(type value);                                                                 \
    virtual void SideEffect##name##Changed();                                                                \
    bool Set##name(type value);                                                                              \
    type Get##name() const                                                                                   \
    {                                                                                                        \
        return field;                                                                                        \
    }

#define MODEL_TEXT_PROPERTY(name, field)                                                                     \
    virtual CString Validate##name(const char* value);                                                       \
    virtual void SideEffect##name##Changed();                                                                \
    bool Set##name(const char* value);                                                                       \
    CString& Get##name()                                                                                     \
    {                                                                                                        \
        return field;                                                                                        \
    }                                                                                                        \
    const CString& Get##name() const                                                                         \
    {                                                                                                        \
        return field;                                                                                        \
    }

// In the source file: the setter of a property, which follows the setter protocol below.
#define IMPLEMENT_MODEL_SETTER(cls, name, type, field, code)                                                 \
    bool cls::Set##name(type value)                                                                          \
    {                                                                                                        \
        return UModelProperty::Set(*this, field, Validate##name(value), code,                                \
                                   [this] { SideEffect##name##Changed(); });                                 \
    }

// The validator that takes every value and the side effect that does nothing.
#define IMPLEMENT_MODEL_ANY_VALUE(cls, name, type)                                                           \
    type cls::Validate##name(type value)                                                                     \
    {                                                                                                        \
        return value;                                                                                        \
    }
#define IMPLEMENT_MODEL_NO_SIDE_EFFECT(cls, name)                                                            \
    void cls::SideEffect##name##Changed() {}

// A property with neither a validator nor a side effect of its own.
#define IMPLEMENT_MODEL_PROPERTY(cls, name, type, field, code)                                               \
    IMPLEMENT_MODEL_ANY_VALUE(cls, name, type)                                                               \
    IMPLEMENT_MODEL_NO_SIDE_EFFECT(cls, name)                                                                \
    IMPLEMENT_MODEL_SETTER(cls, name, type, field, code)

#define IMPLEMENT_MODEL_TEXT_SETTER(cls, name, field, code)                                                  \
    IMPLEMENT_MODEL_SETTER(cls, name, const char*, field, code)
#define IMPLEMENT_MODEL_ANY_TEXT(cls, name)                                                                  \
    CString cls::Validate##name(const char* value)                                                           \
    {                                                                                                        \
        return UModelProperty::Text(value);                                                                  \
    }
#define IMPLEMENT_MODEL_TEXT_PROPERTY(cls, name, field, code)                                                \
    IMPLEMENT_MODEL_ANY_TEXT(cls, name)                                                                      \
    IMPLEMENT_MODEL_NO_SIDE_EFFECT(cls, name)                                                                \
    IMPLEMENT_MODEL_TEXT_SETTER(cls, name, field, code)

class UModelProperty
{
public:
    // The setter protocol, once the validator has given the value to store: nothing when it equals the
    // stored one (doubles exactly, texts byte for byte); else store it, notify the code (listeners see the
    // new value) and run the side effect. True when the value changed.
    template <typename T, typename TSideEffect>
    static bool Set(CBroadcaster& sender, T& field, const T& value, LONG code, TSideEffect sideEffect)
    {
        if (field == value)
            return false;
        field = value;
        sender.Notify(code, 0, 0);
        sideEffect();
        return true;
    }

    static CString Text(const char* text) { return CString(text != nullptr ? text : ""); }
    // A rate that is not above 0 (NaN included) is 0.
    static double RateOrZero(double rate) { return rate > 0.0 ? rate : 0.0; }
};
