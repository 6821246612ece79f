#pragma once

// Creating objects by class identifier. The platform's own classes come first: each platform library
// serves its classes through one class-object function that it registers when it loads (the graph
// manager, the system clock, the allocator and the system filters of dshow, which is loaded on demand).
// Then the registry store: HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names the module file (every
// "ThreadingModel" is served alike: objects are called on any thread); the module is loaded once and
// asked through its DllGetClassObject. A module stays loaded while its DllCanUnloadNow says it serves
// objects; CoFreeUnusedLibraries, and the process's last CoUninitialize, unload the others.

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

// The entry points of a module (DllGetClassObject, DllCanUnloadNow, DllRegisterServer, ...). CO_E_DLLNOTFOUND
// when the registered file cannot be loaded, CO_E_ERRORINDLL when it has no DllGetClassObject.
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
    // Unloads every module loaded for a class whose DllCanUnloadNow answers S_OK.
    COM_API void WINAPI CoFreeUnusedLibraries();
}

namespace com
{
// A platform library's class-object function; it answers CLASS_E_CLASSNOTAVAILABLE for classes it does
// not serve. Registered by the library's load function, revoked by its unload function.
COM_API void RegisterPlatformClasses(LPFNGETCLASSOBJECT getClassObject);
COM_API void RevokePlatformClasses(LPFNGETCLASSOBJECT getClassObject);
} // namespace com
