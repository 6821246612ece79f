#pragma once

// Creating objects by class identifier. The platform's own classes come first: each platform library
// serves its classes through one class-object function that it registers when it loads (the graph
// manager, the system clock, the allocator and the system filters of dshow, which is loaded on demand).

#include "com/Export.h"
#include "com/Unknown.h"
#include "win32/Types.h"

typedef enum tagCLSCTX
{
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
} CLSCTX;
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

// The entry points of a module (DllGetClassObject, DllCanUnloadNow, DllRegisterServer, ...).
typedef HRESULT(STDAPICALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID clsid, REFIID iid, LPVOID* object);
typedef HRESULT(STDAPICALLTYPE* LPFNCANUNLOADNOW)();
typedef HRESULT(STDAPICALLTYPE* LPFNREGISTERSERVER)();

extern "C"
{
    // CO_E_NOTINITIALIZED on a thread that may not create objects (com/Apartment.h); REGDB_E_CLASSNOTREG
    // for an unknown class or a context without an in-process server or handler.
    COM_API HRESULT WINAPI CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID serverInfo, REFIID iid,
                                            LPVOID* object);
    // With an outer unknown only IID_IUnknown may be asked for (CLASS_E_NOAGGREGATION otherwise).
    COM_API HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                                            LPVOID* object);
}

namespace com
{
// A platform library's class-object function; it answers CLASS_E_CLASSNOTAVAILABLE for classes it does
// not serve. Registered by the library's load function, revoked by its unload function.
COM_API void RegisterPlatformClasses(LPFNGETCLASSOBJECT getClassObject);
COM_API void RevokePlatformClasses(LPFNGETCLASSOBJECT getClassObject);
} // namespace com
