// The entry points of a filter module, compiled into each module (the dshowmodule target): they serve
// the module's g_Templates. The module defines DllRegisterServer and DllUnregisterServer itself, usually
// as AMovieDllRegisterServer2(TRUE) and (FALSE).

#include "dshow/base/FactoryTemplate.h"

namespace
{

// The templates' initialisation routines, when the module loads and when it unloads.
void RunInitRoutines(BOOL loading)
{
    for (int i = 0; i < g_cTemplates; ++i)
        if (g_Templates[i].m_lpfnInit)
            g_Templates[i].m_lpfnInit(loading, g_Templates[i].m_ClsID);
}

__attribute__((constructor)) void ModuleLoad()
{
    RunInitRoutines(TRUE);
}

__attribute__((destructor)) void ModuleUnload()
{
    RunInitRoutines(FALSE);
}

} // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    return CClassFactory::GetClassObject(g_Templates, g_cTemplates, clsid, iid, object);
}

// S_OK once no object of the module lives and no factory is locked.
STDAPI DllCanUnloadNow()
{
    return CClassFactory::IsLocked() || CBaseObject::ObjectsActive() > 0 ? S_FALSE : S_OK;
}
