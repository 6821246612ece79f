#include "com/ClassRegistry.h"

#include "com/Apartment.h"
#include "com/ComLibrary.h"
#include "win32/Module.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{

// The platform libraries whose classes may be asked for before anything loaded them.
const char* const kPlatformModules[] = {"dshow.dll"};

struct SClassRegistry
{
    std::mutex lock;
    std::vector<LPFNGETCLASSOBJECT> platformClasses;
    bool platformModulesLoaded = false;
};
SClassRegistry* sRegistry = nullptr;

std::vector<LPFNGETCLASSOBJECT> PlatformClasses()
{
    std::lock_guard<std::mutex> guard(sRegistry->lock);
    return sRegistry->platformClasses;
}

// Asks the platform libraries; CLASS_E_CLASSNOTAVAILABLE when none serves the class.
HRESULT GetPlatformClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    for (LPFNGETCLASSOBJECT getClassObject : PlatformClasses())
    {
        HRESULT hr = getClassObject(clsid, iid, object);
        if (hr != CLASS_E_CLASSNOTAVAILABLE)
            return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Loads the platform libraries once; they stay loaded for the process's life.
bool LoadPlatformModules()
{
    {
        std::lock_guard<std::mutex> guard(sRegistry->lock);
        if (sRegistry->platformModulesLoaded)
            return false;
        sRegistry->platformModulesLoaded = true;
    }
    bool loaded = false;
    for (const char* name : kPlatformModules)
        loaded = LoadLibraryA(name) != nullptr || loaded;
    return loaded;
}

} // namespace

void com::StartClassRegistry()
{
    sRegistry = new SClassRegistry;
}

void com::StopClassRegistry()
{
    delete sRegistry;
    sRegistry = nullptr;
}

void com::RegisterPlatformClasses(LPFNGETCLASSOBJECT getClassObject)
{
    if (!sRegistry || !getClassObject)
        return;
    std::lock_guard<std::mutex> guard(sRegistry->lock);
    sRegistry->platformClasses.push_back(getClassObject);
}

void com::RevokePlatformClasses(LPFNGETCLASSOBJECT getClassObject)
{
    if (!sRegistry)
        return;
    std::lock_guard<std::mutex> guard(sRegistry->lock);
    auto& classes = sRegistry->platformClasses;
    classes.erase(std::remove(classes.begin(), classes.end(), getClassObject), classes.end());
}

extern "C"
{

    HRESULT WINAPI CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID iid, LPVOID* object)
    {
        if (!object)
            return E_INVALIDARG;
        *object = nullptr;
        if (!com::IsThreadInitialized())
            return CO_E_NOTINITIALIZED;
        if (!(context & CLSCTX_INPROC) || !sRegistry)
            return REGDB_E_CLASSNOTREG;

        HRESULT hr = GetPlatformClassObject(clsid, iid, object);
        if (hr == CLASS_E_CLASSNOTAVAILABLE && LoadPlatformModules())
            hr = GetPlatformClassObject(clsid, iid, object);
        if (hr != CLASS_E_CLASSNOTAVAILABLE)
            return hr;
        return REGDB_E_CLASSNOTREG;
    }

    HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                                    LPVOID* object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer && iid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION;
        IClassFactory* factory = nullptr;
        HRESULT hr =
            CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
        if (FAILED(hr))
            return hr;
        hr = factory->CreateInstance(outer, iid, object);
        factory->Release();
        return hr;
    }

} // extern "C"
