// The system device enumerator over the registry store: the filters of a category that registered
// themselves there become monikers with display names, property bags and the objects they bind to.

#include "com/ClassRegistry.h"
#include "com/Guid.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "com/TaskMemory.h"
#include "dshow/dshow.h"
#include "win32/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A category no device of the platform is in.
DEFINE_GUID(kTestCategory, 0x5A1B2C3D, 0x1111, 0x2222, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66);

std::string Narrow(const WCHAR* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += char(*text);
    return out;
}

class DeviceEnumeratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/dshow-devices-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        mHome = folder;
        ::setenv("OSTREL_HOME", mHome.c_str(), 1);
        ASSERT_EQ(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                   reinterpret_cast<void**>(&mEnumerator)),
                  S_OK);
    }
    void TearDown() override
    {
        if (mEnumerator)
            mEnumerator->Release();
        ::unsetenv("OSTREL_HOME");
        std::filesystem::remove_all(mHome);
    }

    void Register(const char* instance, const char* friendlyName, const char* clsid)
    {
        const std::string path = "CLSID\\" + com::GuidToText(kTestCategory) + "\\Instance\\" + instance;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        if (friendlyName)
            RegSetValueExA(key, "FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(friendlyName),
                           DWORD(strlen(friendlyName) + 1));
        if (clsid)
            RegSetValueExA(key, "CLSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid),
                           DWORD(strlen(clsid) + 1));
        RegCloseKey(key);
    }

    // The monikers of the category, referenced.
    std::vector<IMoniker*> Monikers(HRESULT* result = nullptr)
    {
        IEnumMoniker* enumerator = nullptr;
        HRESULT hr = mEnumerator->CreateClassEnumerator(kTestCategory, &enumerator, 0);
        if (result)
            *result = hr;
        std::vector<IMoniker*> monikers;
        if (!enumerator)
            return monikers;
        IMoniker* moniker = nullptr;
        ULONG fetched = 0;
        while (enumerator->Next(1, &moniker, &fetched) == S_OK && fetched == 1)
            monikers.push_back(moniker);
        enumerator->Release();
        return monikers;
    }

    std::string mHome;
    ICreateDevEnum* mEnumerator = nullptr;
};

TEST_F(DeviceEnumeratorTest, AnEmptyCategoryGivesNoEnumerator)
{
    HRESULT hr = E_FAIL;
    EXPECT_TRUE(Monikers(&hr).empty());
    EXPECT_EQ(hr, S_FALSE);
    IEnumMoniker* enumerator = nullptr;
    EXPECT_EQ(mEnumerator->CreateClassEnumerator(kTestCategory, nullptr, 0), E_POINTER);
    EXPECT_EQ(mEnumerator->CreateClassEnumerator(kTestCategory, &enumerator, 0), S_FALSE);
    EXPECT_EQ(enumerator, nullptr);
}

TEST_F(DeviceEnumeratorTest, RegisteredFiltersAreDevicesThatBindToTheirClass)
{
    const std::string clsid = com::GuidToText(CLSID_FilterGraph);
    Register("Second Filter", "Second", clsid.c_str());
    Register("First Filter", "First", clsid.c_str());
    Register("No Class", "Nameless class", nullptr);   // skipped
    Register("No Name", nullptr, clsid.c_str());       // skipped
    Register("Bad Class", "Broken", "not a class id"); // skipped

    HRESULT hr = E_FAIL;
    std::vector<IMoniker*> monikers = Monikers(&hr);
    EXPECT_EQ(hr, S_OK);
    ASSERT_EQ(monikers.size(), 2u);

    const char* names[] = {"First", "Second"}; // subkeys in name order
    const char* instances[] = {"First Filter", "Second Filter"};
    for (size_t i = 0; i < monikers.size(); ++i)
    {
        LPOLESTR display = nullptr;
        ASSERT_EQ(monikers[i]->GetDisplayName(nullptr, nullptr, &display), S_OK);
        EXPECT_EQ(Narrow(display), "@device:sw:" + com::GuidToText(kTestCategory) + "\\" + instances[i]);
        CoTaskMemFree(display);

        IPropertyBag* bag = nullptr;
        ASSERT_EQ(
            monikers[i]->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag)),
            S_OK);
        VARIANT value;
        VariantInit(&value);
        ASSERT_EQ(bag->Read(u"FriendlyName", &value, nullptr), S_OK);
        ASSERT_EQ(value.vt, VT_BSTR);
        EXPECT_EQ(Narrow(value.bstrVal), names[i]);
        VariantClear(&value);
        ASSERT_EQ(bag->Read(u"CLSID", &value, nullptr), S_OK);
        EXPECT_EQ(Narrow(value.bstrVal), clsid);
        VariantClear(&value);
        EXPECT_EQ(bag->Read(u"Missing", &value, nullptr), E_FAIL);
        value.vt = VT_I4;
        EXPECT_EQ(bag->Read(u"FriendlyName", &value, nullptr), E_INVALIDARG); // texts only
        bag->Release();

        IFilterGraph* graph = nullptr;
        ASSERT_EQ(
            monikers[i]->BindToObject(nullptr, nullptr, IID_IFilterGraph, reinterpret_cast<void**>(&graph)),
            S_OK);
        ASSERT_NE(graph, nullptr);
        graph->Release();
    }
    EXPECT_EQ(monikers[0]->IsEqual(monikers[0]), S_OK);
    EXPECT_EQ(monikers[0]->IsEqual(monikers[1]), S_FALSE);
    for (IMoniker* moniker : monikers)
        moniker->Release();
}

} // namespace
