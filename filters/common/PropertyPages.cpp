#include "filters/common/PropertyPages.h"

#include "com/TaskMemory.h"
#include "dshow/base/BasePropertyPage.h"
#include "ui/Resources.h"

namespace
{
// One per module: each module carries its own build of this file.
HINSTANCE sResources = nullptr;
} // namespace

HRESULT UPropertyPages::Name(CAUUID* pages, std::initializer_list<CLSID> identifiers)
{
    if (!pages)
        return E_POINTER;
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(identifiers.size() * sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    for (const CLSID& identifier : identifiers)
        pages->pElems[pages->cElems++] = identifier;
    return S_OK;
}

void UPropertyPages::UseResources(const SResourceTable* table, BOOL loading)
{
    if (loading)
    {
        sResources = RegisterResourceModule(table, FALSE);
        CBasePropertyPage::SetResourceInstance(sResources);
    }
    else if (sResources)
    {
        CBasePropertyPage::SetResourceInstance(nullptr);
        UnregisterResourceModule(sResources);
        sResources = nullptr;
    }
}
