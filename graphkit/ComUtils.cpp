#include "graphkit/ComUtils.h"

#include "com/ClassRegistry.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "com/TaskMemory.h"

namespace graphkit
{
bool AnyDevice(
    REFCLSID category,
    const std::function<bool(IMoniker* device, LPCOLESTR displayName, LPCOLESTR friendlyName)>& visit)
{
    ICreateDevEnum* devices = nullptr;
    if (FAILED(
            CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&devices))))
        return false;
    bool result = false;
    IEnumMoniker* monikers = nullptr;
    if (devices->CreateClassEnumerator(category, &monikers, 0) == S_OK && monikers)
    {
        monikers->Reset();
        IMoniker* moniker = nullptr;
        while (!result && monikers->Next(1, &moniker, nullptr) == S_OK && moniker)
        {
            LPOLESTR display = nullptr;
            if (SUCCEEDED(moniker->GetDisplayName(nullptr, nullptr, &display)) && display)
            {
                VARIANT friendly;
                VariantInit(&friendly);
                IPropertyBag* bag = nullptr;
                if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))))
                {
                    if (FAILED(bag->Read(u"FriendlyName", &friendly, nullptr)) || friendly.vt != VT_BSTR)
                        VariantClear(&friendly);
                    bag->Release();
                }
                result = visit(moniker, display, friendly.vt == VT_BSTR ? friendly.bstrVal : nullptr);
                VariantClear(&friendly);
            }
            CoTaskMemFree(display);
            SafeRelease(moniker);
        }
        monikers->Release();
    }
    devices->Release();
    return result;
}
} // namespace graphkit
