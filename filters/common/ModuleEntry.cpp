// The self-registration of a filter module, compiled into every module beside the base classes' entry
// points (DllGetClassObject, DllCanUnloadNow): each class of the module's table is written to the class
// registry with its filter registration data, or removed again.

#include "corekit/Corekit.h"
#include "dshow/base/FactoryTemplate.h"

STDAPI DllRegisterServer()
{
    return AMovieDllRegisterServer2(TRUE);
}

STDAPI DllUnregisterServer()
{
    return AMovieDllRegisterServer2(FALSE);
}

namespace
{
// The module's build of corekit starts its process-wide state when the module loads, as the library does:
// this reference brings its start-up into the module.
[[maybe_unused]] __attribute__((used)) void (*const sCorekitStartup)() = &CorekitStartup;
} // namespace
