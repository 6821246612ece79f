#pragma once

// The system device enumerator's categories. Each area of the library that offers devices (compressors,
// capture devices) adds a lister for its category in its Start function; CreateClassEnumerator asks the
// listers of the category, then the category's instances in the registry store
// (HKEY_CLASSES_ROOT\CLSID\{category}\Instance\<name>, with FriendlyName and CLSID, as filters register
// themselves in a category). Internal to the library.

#include "com/Unknown.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dshow
{

struct SDevice
{
    // "@device:cm:{category}\name" for codecs and wave devices, "@device:sw:{category}\name" for filters
    // in the registry store, "@device:pnp:path\name" for video devices.
    std::u16string displayName;
    std::u16string friendlyName;
    // Further texts of the device's property bag ("FccHandler", "CLSID", ...).
    std::vector<std::pair<std::u16string, std::u16string>> properties;
    // Makes the device's filter (IMoniker::BindToObject).
    std::function<HRESULT(REFIID iid, void** object)> create;
};

using DeviceLister = std::vector<SDevice> (*)();

// A device's new filter (a CUnknown, null when it could not be made) handed out as the interface asked
// for, or deleted.
template <typename TFilter>
HRESULT HandOverFilter(TFilter* filter, HRESULT made, REFIID iid, void** object)
{
    if (!filter)
        return FAILED(made) ? made : E_OUTOFMEMORY;
    HRESULT hr = filter->NonDelegatingQueryInterface(iid, object);
    if (FAILED(hr))
        delete filter;
    return hr;
}

void AddDeviceCategory(REFCLSID category, DeviceLister lister);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" of a GUID.
std::u16string GuidText(REFGUID guid);
// The display name of a device of the kind ("cm", "sw", "pnp") in the category: "@device:cm:{...}\name".
std::u16string DeviceDisplayName(const char16_t* kind, REFCLSID category, const std::u16string& name);

// The areas.
void StartDeviceEnumerator(); // the system device enumerator's class
void StopDeviceEnumerator();

} // namespace dshow
