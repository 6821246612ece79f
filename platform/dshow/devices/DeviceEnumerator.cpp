// The system device enumerator (CLSID_SystemDeviceEnum): one moniker per device of a category, each with
// its display name, a property bag of its texts and the filter it binds to.

#include "com/ClassRegistry.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "com/TaskMemory.h"
#include "com/UnknownImpl.h"
#include "dshow/base/Unknown.h"
#include "dshow/base/WideText.h"
#include "dshow/devices/Devices.h"
#include "dshow/Guids.h"
#include "dshow/Interfaces.h"
#include "dshow/PlatformClasses.h"
#include "win32/Registry.h"

#include <cstring>
#include <mutex>
#include <new>

using dshowbase::Narrow;
using dshowbase::Widen;

DEFINE_GUID(CLSID_CDeviceMoniker, 0x4315D437, 0x5B8C, 0x11D0, 0xBD, 0x3B, 0x00, 0xA0, 0xC9, 0x11, 0xCE, 0x86);

namespace
{

struct StCategories
{
    std::mutex lock;
    std::vector<std::pair<GUID, dshow::DeviceLister>> listers; // in the order they were added
};
StCategories* sCategories = nullptr;

class CDevicePropertyBag : public CUnknownImpl<IPropertyBag>
{
public:
    explicit CDevicePropertyBag(std::vector<std::pair<std::u16string, std::u16string>> values)
        : mValues(std::move(values))
    {
    }

    // Texts only: into an empty VARIANT or one that asks for a BSTR.
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override
    {
        if (!name || !value)
            return E_POINTER;
        for (const auto& [key, text] : mValues)
        {
            if (!dshowbase::WideEqual(key.c_str(), name))
                continue;
            if (value->vt != VT_EMPTY && value->vt != VT_BSTR)
                return E_INVALIDARG;
            BSTR copy = SysAllocString(text.c_str());
            if (!copy)
                return E_OUTOFMEMORY;
            VariantClear(value);
            value->vt = VT_BSTR;
            value->bstrVal = copy;
            return S_OK;
        }
        return E_FAIL;
    }
    STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_ACCESSDENIED; }

private:
    std::vector<std::pair<std::u16string, std::u16string>> mValues;
};

class CDeviceMoniker : public CUnknownImpl<IMoniker>
{
public:
    explicit CDeviceMoniker(dshow::SDevice device) : mDevice(std::move(device)) {}

    STDMETHODIMP GetClassID(CLSID* clsid) override
    {
        if (!clsid)
            return E_POINTER;
        *clsid = CLSID_CDeviceMoniker;
        return S_OK;
    }
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(IStream*) override { return E_NOTIMPL; }
    STDMETHODIMP Save(IStream*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

    STDMETHODIMP BindToObject(IBindCtx*, IMoniker*, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!mDevice.create)
            return E_NOTIMPL;
        return mDevice.create(iid, object);
    }
    STDMETHODIMP BindToStorage(IBindCtx*, IMoniker*, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IPropertyBag)
            return E_NOINTERFACE;
        auto values = mDevice.properties;
        values.insert(values.begin(), {u"FriendlyName", mDevice.friendlyName});
        auto* bag = new (std::nothrow) CDevicePropertyBag(std::move(values));
        if (!bag)
            return E_OUTOFMEMORY;
        *object = static_cast<IPropertyBag*>(bag);
        return S_OK;
    }
    STDMETHODIMP Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker** reduced) override
    {
        if (!reduced)
            return E_POINTER;
        AddRef();
        *reduced = this;
        return MK_S_REDUCED_TO_SELF;
    }
    STDMETHODIMP ComposeWith(IMoniker*, BOOL, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP Enum(BOOL, IEnumMoniker** monikers) override
    {
        if (!monikers)
            return E_POINTER;
        *monikers = nullptr;
        return S_OK;
    }
    STDMETHODIMP IsEqual(IMoniker* other) override
    {
        if (!other)
            return E_INVALIDARG;
        LPOLESTR name = nullptr;
        if (FAILED(other->GetDisplayName(nullptr, nullptr, &name)) || !name)
            return S_FALSE;
        const bool same = mDevice.displayName == name;
        CoTaskMemFree(name);
        return same ? S_OK : S_FALSE;
    }
    STDMETHODIMP Hash(DWORD* hash) override
    {
        if (!hash)
            return E_POINTER;
        *hash = DWORD(std::hash<std::u16string>{}(mDevice.displayName));
        return S_OK;
    }
    STDMETHODIMP IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return S_FALSE; }
    STDMETHODIMP GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return E_NOTIMPL; }
    STDMETHODIMP Inverse(IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP CommonPrefixWith(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP RelativePathTo(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = dshowbase::WideToTaskMemory(mDevice.displayName.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG*, IMoniker**) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP IsSystemMoniker(DWORD* kind) override
    {
        if (!kind)
            return E_POINTER;
        *kind = MKSYS_NONE;
        return S_FALSE;
    }

private:
    const dshow::SDevice mDevice;
};

class CEnumDeviceMonikers : public CUnknownImpl<IEnumMoniker>
{
public:
    CEnumDeviceMonikers(std::vector<IMoniker*> monikers, size_t position)
        : mMonikers(std::move(monikers)), mPosition(position)
    {
        for (IMoniker* moniker : mMonikers)
            moniker->AddRef();
    }
    ~CEnumDeviceMonikers() override
    {
        for (IMoniker* moniker : mMonikers)
            moniker->Release();
    }

    STDMETHODIMP Next(ULONG count, IMoniker** monikers, ULONG* fetched) override
    {
        if (!monikers)
            return E_POINTER;
        if (!fetched && count > 1)
            return E_INVALIDARG;
        ULONG got = 0;
        while (got < count && mPosition < mMonikers.size())
        {
            monikers[got] = mMonikers[mPosition++];
            monikers[got++]->AddRef();
        }
        if (fetched)
            *fetched = got;
        return got == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        const size_t left = mMonikers.size() - mPosition;
        mPosition += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        mPosition = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumMoniker** copy) override
    {
        if (!copy)
            return E_POINTER;
        *copy = new (std::nothrow) CEnumDeviceMonikers(mMonikers, mPosition);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::vector<IMoniker*> mMonikers;
    size_t mPosition;
};

std::string RegistryText(HKEY key, const char* name)
{
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return {};
    std::string text(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return {};
    text.resize(strnlen(text.c_str(), size));
    return text;
}

// The category's filters in the registry store: each Instance subkey with a friendly name and a class id
// binds to a new object of that class.
std::vector<dshow::SDevice> RegisteredDevices(REFCLSID category)
{
    std::vector<dshow::SDevice> devices;
    const std::string path = "CLSID\\" + com::GuidToText(category) + "\\Instance";
    HKEY instances = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &instances) != ERROR_SUCCESS)
        return devices;
    char name[REG_MAX_KEY_NAME + 1];
    for (DWORD index = 0;; ++index)
    {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(instances, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY instance = nullptr;
        if (RegOpenKeyExA(instances, name, 0, KEY_READ, &instance) != ERROR_SUCCESS)
            continue;
        const std::string friendly = RegistryText(instance, "FriendlyName");
        const std::string clsidText = RegistryText(instance, "CLSID");
        RegCloseKey(instance);
        CLSID clsid;
        if (friendly.empty() || !com::GuidFromText(clsidText.c_str(), &clsid))
            continue;
        dshow::SDevice device;
        device.displayName = dshow::DeviceDisplayName(u"sw", category, Widen(name));
        device.friendlyName = Widen(friendly.c_str());
        device.properties.push_back({u"CLSID", Widen(clsidText.c_str())});
        device.create = [clsid](REFIID iid, void** object)
        { return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object); };
        devices.push_back(std::move(device));
    }
    RegCloseKey(instances);
    return devices;
}

class CSystemDeviceEnum : public CUnknown, public ICreateDevEnum
{
public:
    CSystemDeviceEnum(LPUNKNOWN outer, HRESULT* result) : CUnknown("system device enumerator", outer, result)
    {
    }

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result)
    {
        auto* enumerator = new (std::nothrow) CSystemDeviceEnum(outer, result);
        if (!enumerator && result)
            *result = E_OUTOFMEMORY;
        return enumerator;
    }

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_ICreateDevEnum)
            return GetInterface(static_cast<ICreateDevEnum*>(this), object);
        return CUnknown::NonDelegatingQueryInterface(iid, object);
    }

    STDMETHODIMP CreateClassEnumerator(REFCLSID category, IEnumMoniker** monikers, DWORD) override
    {
        if (!monikers)
            return E_POINTER;
        *monikers = nullptr;
        std::vector<dshow::DeviceLister> listers;
        {
            std::lock_guard<std::mutex> guard(sCategories->lock);
            for (const auto& [listed, lister] : sCategories->listers)
                if (listed == category)
                    listers.push_back(lister);
        }
        std::vector<dshow::SDevice> devices;
        for (dshow::DeviceLister lister : listers)
        {
            std::vector<dshow::SDevice> more = lister();
            std::move(more.begin(), more.end(), std::back_inserter(devices));
        }
        std::vector<dshow::SDevice> registered = RegisteredDevices(category);
        std::move(registered.begin(), registered.end(), std::back_inserter(devices));
        if (devices.empty())
            return S_FALSE;

        std::vector<IMoniker*> list;
        for (dshow::SDevice& device : devices)
        {
            auto* moniker = new (std::nothrow) CDeviceMoniker(std::move(device));
            if (!moniker)
                break;
            list.push_back(moniker);
        }
        auto* enumerator =
            list.size() == devices.size() ? new (std::nothrow) CEnumDeviceMonikers(list, 0) : nullptr;
        for (IMoniker* moniker : list)
            moniker->Release();
        if (!enumerator)
            return E_OUTOFMEMORY;
        *monikers = enumerator;
        return S_OK;
    }
};

} // namespace

void dshow::AddDeviceCategory(REFCLSID category, DeviceLister lister)
{
    std::lock_guard<std::mutex> guard(sCategories->lock);
    sCategories->listers.emplace_back(category, lister);
}

std::u16string dshow::GuidText(REFGUID guid)
{
    return Widen(com::GuidToText(guid).c_str());
}

std::u16string dshow::DeviceDisplayName(const char16_t* kind, REFCLSID category, const std::u16string& name)
{
    return u"@device:" + std::u16string(kind) + u":" + GuidText(category) + u"\\" + name;
}

void dshow::StartDeviceEnumerator()
{
    sCategories = new StCategories;
    AddPlatformClass({u"System Device Enumerator", &CLSID_SystemDeviceEnum, CSystemDeviceEnum::CreateInstance,
                      nullptr, nullptr});
}

void dshow::StopDeviceEnumerator()
{
    delete sCategories;
    sCategories = nullptr;
}
