#pragma once

// IUnknown and IClassFactory, and the declaration macros of COM interfaces. An interface is a struct of
// pure virtual methods without a destructor, so that its table holds exactly its methods in their published
// order, after those of its base.

#include "com/ComError.h"
#include "com/Export.h"
#include "com/Guid.h"
#include "win32/Types.h"

#include <type_traits>

#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define PURE = 0
#define DECLARE_INTERFACE(iface) struct iface
#define DECLARE_INTERFACE_(iface, base) struct iface : public base

// The interface identifier of an interface type, for IID_PPV_ARGS and the platform's own objects.
template <typename Interface>
struct SInterfaceId;
#define DECLARE_INTERFACE_ID(Interface, iid)                                                                 \
    template <>                                                                                              \
    struct SInterfaceId<Interface>                                                                           \
    {                                                                                                        \
        static constexpr const GUID& value = iid;                                                            \
    }

DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
DEFINE_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

struct IUnknown
{
    STDMETHOD(QueryInterface)(REFIID iid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : public IUnknown
{
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) PURE;
    STDMETHOD(LockServer)(BOOL lock) PURE;
};
typedef IClassFactory* LPCLASSFACTORY;

DECLARE_INTERFACE_ID(IUnknown, IID_IUnknown);
DECLARE_INTERFACE_ID(IClassFactory, IID_IClassFactory);

// QueryInterface (IID_PPV_ARGS(&pointer)): the identifier of the pointer's interface and the pointer.
template <typename Interface>
void** IidPpvArgsHelper(Interface** pointer)
{
    static_assert(std::is_base_of_v<IUnknown, Interface>);
    return reinterpret_cast<void**>(pointer);
}
#define IID_PPV_ARGS(pointer)                                                                                \
    SInterfaceId<std::remove_pointer_t<std::remove_pointer_t<decltype(pointer)>>>::value,                    \
        IidPpvArgsHelper(pointer)
