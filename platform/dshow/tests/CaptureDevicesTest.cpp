// The capture categories list the machine's V4L2 and ALSA capture devices: none on a machine without them,
// and nothing fails for that. A device's display name ends in a backslash and its friendly name.

#include "com/ClassRegistry.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "com/TaskMemory.h"
#include "dshow/dshow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

std::u16string Text(const WCHAR* text)
{
    return text ? std::u16string(text) : std::u16string();
}

// The devices of a category: (display name, friendly name).
std::vector<std::pair<std::u16string, std::u16string>> Devices(REFCLSID category, HRESULT* result)
{
    std::vector<std::pair<std::u16string, std::u16string>> devices;
    ICreateDevEnum* enumerator = nullptr;
    *result = CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                               reinterpret_cast<void**>(&enumerator));
    if (FAILED(*result))
        return devices;
    IEnumMoniker* monikers = nullptr;
    *result = enumerator->CreateClassEnumerator(category, &monikers, 0);
    enumerator->Release();
    if (!monikers)
        return devices;
    IMoniker* moniker = nullptr;
    ULONG fetched = 0;
    while (monikers->Next(1, &moniker, &fetched) == S_OK && fetched == 1)
    {
        LPOLESTR display = nullptr;
        IPropertyBag* bag = nullptr;
        VARIANT name;
        VariantInit(&name);
        if (SUCCEEDED(moniker->GetDisplayName(nullptr, nullptr, &display)) &&
            SUCCEEDED(
                moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) &&
            SUCCEEDED(bag->Read(u"FriendlyName", &name, nullptr)))
            devices.push_back({Text(display), Text(name.bstrVal)});
        VariantClear(&name);
        if (bag)
            bag->Release();
        CoTaskMemFree(display);
        moniker->Release();
    }
    monikers->Release();
    return devices;
}

bool HasAny(const char* folder, const char* prefix)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST(CaptureDevices, AreTheMachinesOwnAndNamedByTheirFriendlyNames)
{
    for (const GUID* category : {&CLSID_VideoInputDeviceCategory, &CLSID_AudioInputDeviceCategory})
    {
        HRESULT hr = E_FAIL;
        auto devices = Devices(*category, &hr);
        EXPECT_TRUE(hr == S_OK || hr == S_FALSE);
        EXPECT_EQ(hr == S_FALSE, devices.empty());
        for (const auto& [display, friendly] : devices)
        {
            ASSERT_NE(display.find(u'\\'), std::u16string::npos);
            EXPECT_EQ(display.substr(display.find(u'\\') + 1), friendly);
        }
    }
    // A machine without V4L2 devices and sound cards has none.
    if (!HasAny("/dev", "video"))
    {
        HRESULT hr = E_FAIL;
        EXPECT_TRUE(Devices(CLSID_VideoInputDeviceCategory, &hr).empty());
        EXPECT_EQ(hr, S_FALSE);
    }
    if (!HasAny("/dev/snd", "pcm"))
    {
        HRESULT hr = E_FAIL;
        EXPECT_TRUE(Devices(CLSID_AudioInputDeviceCategory, &hr).empty());
        EXPECT_EQ(hr, S_FALSE);
    }
}

} // namespace
