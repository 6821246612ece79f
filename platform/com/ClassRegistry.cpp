#include "com/ClassRegistry.h"

#include "com/Apartment.h"
#include "com/ComLibrary.h"
#include "com/Guid.h"
#include "win32/Module.h"
#include "win32/Registry.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace
{

// The platform libraries whose classes may be asked for before anything loaded them.
const char* const kPlatformModules[] = {"dshow.dll"};

// A module loaded for a class of the registry.
struct SModule
{
    std::string path;
    HMODULE module;
    LPFNGETCLASSOBJECT getClassObject;
    LPFNCANUNLOADNOW canUnloadNow; // null: it stays
};

struct SClassRegistry
{
    std::mutex lock;
    std::vector<LPFNGETCLASSOBJECT> platformClasses;
    bool platformModulesLoaded = false;
    // Loading, asking and unloading modules happen under this lock, so a module is never unloaded while
    // it is being asked for a class. Recursive: a module may create objects of other classes meanwhile.
    std::recursive_mutex moduleLock;
    std::vector<SModule> modules;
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

// The module file registered for the class ("" when none).
std::string RegisteredModule(REFCLSID clsid, DWORD context)
{
    std::string key = "CLSID\\" + com::GuidToText(clsid);
    const char* kinds[2] = {"InprocServer32", "InprocHandler32"};
    if (!(context & CLSCTX_INPROC_SERVER))
        std::swap(kinds[0], kinds[1]);
    for (const char* kind : kinds)
    {
        HKEY server = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (key + "\\" + kind).c_str(), 0, KEY_QUERY_VALUE, &server) !=
            ERROR_SUCCESS)
            continue;
        char path[4096];
        DWORD size = sizeof(path) - 1, type = 0;
        LSTATUS status =
            RegQueryValueExA(server, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size);
        RegCloseKey(server);
        if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0)
        {
            path[size] = 0;
            if (path[0])
                return path;
        }
    }
    return std::string();
}

HRESULT GetRegisteredClassObject(REFCLSID clsid, DWORD context, REFIID iid, LPVOID* object)
{
    std::string path = RegisteredModule(clsid, context);
    if (path.empty())
        return REGDB_E_CLASSNOTREG;
    std::lock_guard<std::recursive_mutex> guard(sRegistry->moduleLock);
    auto it = std::find_if(sRegistry->modules.begin(), sRegistry->modules.end(),
                           [&path](const SModule& m) { return m.path == path; });
    if (it == sRegistry->modules.end())
    {
        HMODULE module = LoadLibraryA(path.c_str());
        if (!module)
            return CO_E_DLLNOTFOUND;
        auto getClassObject =
            reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(module, "DllGetClassObject"));
        if (!getClassObject)
        {
            FreeLibrary(module);
            return CO_E_ERRORINDLL;
        }
        auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
        sRegistry->modules.push_back({path, module, getClassObject, canUnloadNow});
        it = sRegistry->modules.end() - 1;
    }
    return it->getClassObject(clsid, iid, object);
}

} // namespace

void com::FreeUnusedModules()
{
    if (!sRegistry)
        return;
    std::lock_guard<std::recursive_mutex> guard(sRegistry->moduleLock);
    auto& modules = sRegistry->modules;
    for (auto it = modules.begin(); it != modules.end();)
    {
        if (it->canUnloadNow && it->canUnloadNow() == S_OK)
        {
            FreeLibrary(it->module);
            it = modules.erase(it);
        }
        else
            ++it;
    }
}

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
        return GetRegisteredClassObject(clsid, context, iid, object);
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

    void WINAPI CoFreeUnusedLibraries()
    {
        com::FreeUnusedModules();
    }

} // extern "C"
