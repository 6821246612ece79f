#include "graphkit/Resource.h"

#include "ui/Resources.h"

// graphkit's resource table: what a resource script holds for the library.

namespace
{
#define COUNT(array) static_cast<UINT>(sizeof(array) / sizeof((array)[0]))

const SStringEntry kStrings[] = {
    {IDS_DIRECTX_REQUIRED, "This software requires DirectX 8.0 and above to run. Please install the latest "
                           "version of DirectX."},
    {IDS_WMF_REQUIRED, "This software requires Windows Media Format 9.0 and above to run. Please install the "
                       "latest version of WMF."},
};

const SResourceTable kTable = {"graphkit", nullptr, 0,       nullptr, 0,       kStrings, COUNT(kStrings),
                               nullptr,    0,       nullptr, 0,       nullptr, 0};

HINSTANCE sModule = nullptr;
} // namespace

void UGraphkitResources::Join()
{
    if (!sModule)
        sModule = RegisterResourceModule(&kTable, FALSE);
}

void UGraphkitResources::Leave()
{
    if (sModule)
        UnregisterResourceModule(sModule);
    sModule = nullptr;
}

HINSTANCE UGraphkitResources::GetModule()
{
    return sModule;
}
