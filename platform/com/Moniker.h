#pragma once

// Monikers (the device enumerator names each device by one), their enumerator and the bind context, and
// the property bag in which a device keeps its friendly name. The platform passes a null bind context
// wherever one is asked for.

#include "com/Dispatch.h"
#include "com/OleAuto.h"
#include "com/Persist.h"
#include "com/Unknown.h"

struct IRunningObjectTable;
struct IEnumString;
struct IMoniker;

// IMoniker::Reduce's answer for a moniker that cannot be reduced, and IsSystemMoniker's for one of no
// system kind.
#define MK_S_REDUCED_TO_SELF ((HRESULT)0x000401E2L)
#define MKSYS_NONE 0

struct BIND_OPTS
{
    DWORD cbStruct;
    DWORD grfFlags;
    DWORD grfMode;
    DWORD dwTickCountDeadline;
};

DEFINE_GUID(IID_IBindCtx, 0x0000000E, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
DEFINE_GUID(IID_IMoniker, 0x0000000F, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
DEFINE_GUID(IID_IEnumMoniker, 0x00000102, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
DEFINE_GUID(IID_IPropertyBag, 0x55272A00, 0x42CB, 0x11CE, 0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);
DEFINE_GUID(IID_IErrorLog, 0x3127CA40, 0x446E, 0x11CE, 0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);

struct IBindCtx : public IUnknown
{
    STDMETHOD(RegisterObjectBound)(IUnknown* object) PURE;
    STDMETHOD(RevokeObjectBound)(IUnknown* object) PURE;
    STDMETHOD(ReleaseBoundObjects)() PURE;
    STDMETHOD(SetBindOptions)(BIND_OPTS* options) PURE;
    STDMETHOD(GetBindOptions)(BIND_OPTS* options) PURE;
    STDMETHOD(GetRunningObjectTable)(IRunningObjectTable** table) PURE;
    STDMETHOD(RegisterObjectParam)(LPOLESTR key, IUnknown* object) PURE;
    STDMETHOD(GetObjectParam)(LPOLESTR key, IUnknown** object) PURE;
    STDMETHOD(EnumObjectParam)(IEnumString** keys) PURE;
    STDMETHOD(RevokeObjectParam)(LPOLESTR key) PURE;
};

struct IEnumMoniker : public IUnknown
{
    STDMETHOD(Next)(ULONG count, IMoniker** monikers, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumMoniker** copy) PURE;
};

struct IMoniker : public IPersistStream
{
    STDMETHOD(BindToObject)(IBindCtx* context, IMoniker* left, REFIID iid, void** object) PURE;
    STDMETHOD(BindToStorage)(IBindCtx* context, IMoniker* left, REFIID iid, void** object) PURE;
    STDMETHOD(Reduce)(IBindCtx* context, DWORD howFar, IMoniker** toLeft, IMoniker** reduced) PURE;
    STDMETHOD(ComposeWith)(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) PURE;
    STDMETHOD(Enum)(BOOL forward, IEnumMoniker** monikers) PURE;
    STDMETHOD(IsEqual)(IMoniker* other) PURE;
    STDMETHOD(Hash)(DWORD* hash) PURE;
    STDMETHOD(IsRunning)(IBindCtx* context, IMoniker* left, IMoniker* newlyRunning) PURE;
    STDMETHOD(GetTimeOfLastChange)(IBindCtx* context, IMoniker* left, FILETIME* time) PURE;
    STDMETHOD(Inverse)(IMoniker** inverse) PURE;
    STDMETHOD(CommonPrefixWith)(IMoniker* other, IMoniker** prefix) PURE;
    STDMETHOD(RelativePathTo)(IMoniker* other, IMoniker** path) PURE;
    // The name in task memory (CoTaskMemFree).
    STDMETHOD(GetDisplayName)(IBindCtx* context, IMoniker* left, LPOLESTR* name) PURE;
    STDMETHOD(ParseDisplayName)
    (IBindCtx* context, IMoniker* left, LPOLESTR name, ULONG* eaten, IMoniker** result) PURE;
    STDMETHOD(IsSystemMoniker)(DWORD* kind) PURE;
};

struct IErrorLog : public IUnknown
{
    STDMETHOD(AddError)(LPCOLESTR property, EXCEPINFO* exception) PURE;
};

struct IPropertyBag : public IUnknown
{
    // The value into a VARIANT the caller initialised (and later clears).
    STDMETHOD(Read)(LPCOLESTR name, VARIANT* value, IErrorLog* log) PURE;
    STDMETHOD(Write)(LPCOLESTR name, VARIANT* value) PURE;
};

DECLARE_INTERFACE_ID(IBindCtx, IID_IBindCtx);
DECLARE_INTERFACE_ID(IEnumMoniker, IID_IEnumMoniker);
DECLARE_INTERFACE_ID(IMoniker, IID_IMoniker);
DECLARE_INTERFACE_ID(IErrorLog, IID_IErrorLog);
DECLARE_INTERFACE_ID(IPropertyBag, IID_IPropertyBag);
