#include "com/ClassRegistry.h"
#include "dshow/capture/Capture.h"
#include "dshow/devices/Devices.h"
#include "dshow/filters/SystemFilters.h"
#include "dshow/PlatformClasses.h"
#include "dshow/writers/Writers.h"

#include <vector>

namespace
{

// The class table, built when the library loads.
std::vector<CFactoryTemplate>* sClasses = nullptr;

HRESULT STDAPICALLTYPE DshowGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    if (!sClasses)
        return CLASS_E_CLASSNOTAVAILABLE;
    return CClassFactory::GetClassObject(sClasses->data(), int(sClasses->size()), clsid, iid, object);
}

void DshowStartup()
{
    sClasses = new std::vector<CFactoryTemplate>;
    // 1. The runtime: graph manager, system clock, memory allocator.
    dshow::StartRuntimeClasses();
    // 2. The system device enumerator; the areas after it add their categories to it.
    dshow::StartDeviceEnumerator();
    // 3. The system's reading filters: sources, splitters, decoders, converters, renderers.
    dshow::StartReadingFilters();
    // 4. The writing filters and the compressor categories.
    dshow::StartWriterClasses();
    // 5. The capture device categories.
    dshow::StartCaptureCategories();
    // Then the table serves class creation.
    com::RegisterPlatformClasses(DshowGetClassObject);
}

void DshowShutdown()
{
    com::RevokePlatformClasses(DshowGetClassObject);
    dshow::StopWriterClasses();
    dshow::StopDeviceEnumerator();
    delete sClasses;
    sClasses = nullptr;
}

__attribute__((constructor(101))) void DshowLoad()
{
    DshowStartup();
}
__attribute__((destructor(101))) void DshowUnload()
{
    DshowShutdown();
}

} // namespace

void dshow::AddPlatformClass(const CFactoryTemplate& factoryTemplate)
{
    sClasses->push_back(factoryTemplate);
}
