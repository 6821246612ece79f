#include "TestClasses.h"

#include "com/ClassRegistry.h"
#include "com/Guid.h"
#include "com/TaskMemory.h"
#include "win32/Registry.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

namespace
{
// The reference count and QueryInterface of a test object with one interface.
template <typename Interface>
class CTestObject : public Interface
{
public:
    virtual ~CTestObject() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != SInterfaceId<Interface>::value)
            return E_NOINTERFACE;
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++mReferences); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG left = --mReferences;
        if (left == 0)
            delete this;
        return ULONG(left);
    }

private:
    std::atomic<LONG> mReferences{1};
};

// A class factory over a function that makes a referenced object.
class CTestFactory : public CTestObject<IClassFactory>
{
public:
    explicit CTestFactory(std::function<IUnknown*()> make) : mMake(std::move(make)) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        IUnknown* made = mMake();
        HRESULT hr = made->QueryInterface(iid, object);
        made->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    std::function<IUnknown*()> mMake;
};

std::function<IUnknown*()> MakerOf(REFCLSID clsid)
{
    if (clsid == CLSID_GraphTestSource)
        return [] { return static_cast<IUnknown*>(static_cast<IBaseFilter*>(CTestSource::Create())); };
    if (clsid == CLSID_GraphTestSink)
        return [] { return static_cast<IUnknown*>(static_cast<IBaseFilter*>(CTestSink::Create())); };
    for (const CLSID* transform :
         {&CLSID_GraphTestTransform, &CLSID_GraphTestRgbTransform, &CLSID_GraphTestRefusingTransform})
        if (clsid == *transform)
            return [transform] {
                return static_cast<IUnknown*>(
                    static_cast<IBaseFilter*>(CIncrementFilter::Create(*transform)));
            };
    for (const STestCompressor& compressor : TestCompressors())
        if (clsid == compressor.filter)
            return [&compressor] {
                return static_cast<IUnknown*>(
                    static_cast<IBaseFilter*>(CIncrementFilter::Create(compressor.filter)));
            };
    return nullptr;
}

HRESULT STDAPICALLTYPE TestClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    std::function<IUnknown*()> make = MakerOf(clsid);
    if (!make)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new CTestFactory(std::move(make));
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}
} // namespace

CIncrementFilter::CIncrementFilter(REFCLSID clsid)
    : CTransInPlaceFilter("increment", nullptr, clsid, nullptr), mClassId(clsid)
{
}

CIncrementFilter* CIncrementFilter::Create(REFCLSID clsid)
{
    auto* filter = new CIncrementFilter(clsid);
    filter->AddRef();
    return filter;
}

HRESULT CIncrementFilter::CheckInputType(const CMediaType* type)
{
    if (mClassId == CLSID_GraphTestRefusingTransform ||
        (mClassId == CLSID_GraphTestRgbTransform && *type->Subtype() != MEDIASUBTYPE_RGB32))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return *type->Type() == MEDIATYPE_Video ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CIncrementFilter::Transform(IMediaSample* sample)
{
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    if (sample->GetActualDataLength() < 4)
        return S_OK;
    uint32_t number;
    std::memcpy(&number, data, 4);
    ++number;
    std::memcpy(data, &number, 4);
    return S_OK;
}

const std::vector<STestCompressor>& TestCompressors()
{
    // Listed by the device enumerator in the order of their names. {6A0F3C11-...-7A1x}
    static const std::vector<STestCompressor> compressors = {
        {"gkcvid",
         CLSID_VideoCompressorCategory,
         {0x6A0F3C11, 0x2B7D, 0x4E58, {0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F, 0x7A, 0x11}}},
        {"gkmsvc",
         CLSID_VideoCompressorCategory,
         {0x6A0F3C11, 0x2B7D, 0x4E58, {0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F, 0x7A, 0x12}}},
        {"49gkgsm",
         CLSID_AudioCompressorCategory,
         {0x6A0F3C11, 0x2B7D, 0x4E58, {0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F, 0x7A, 0x13}}},
        {"85gkmp3",
         CLSID_AudioCompressorCategory,
         {0x6A0F3C11, 0x2B7D, 0x4E58, {0x9C, 0x41, 0x0D, 0x8E, 0x5B, 0x2F, 0x7A, 0x14}}},
    };
    return compressors;
}

void RegisterTestCompressors()
{
    for (const STestCompressor& compressor : TestCompressors())
    {
        const std::string path =
            "CLSID\\" + com::GuidToText(compressor.category) + "\\Instance\\" + compressor.instance;
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            continue;
        const std::string clsid = com::GuidToText(compressor.filter);
        RegSetValueExA(key, "FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(compressor.instance),
                       DWORD(std::strlen(compressor.instance) + 1));
        RegSetValueExA(key, "CLSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                       DWORD(clsid.size() + 1));
        RegCloseKey(key);
    }
}

void RegisterTestClasses()
{
    static std::once_flag once;
    std::call_once(once, [] { com::RegisterPlatformClasses(&TestClassObject); });
}

CTestSource* AsTestSource(IBaseFilter* filter)
{
    return dynamic_cast<CTestSource*>(filter);
}

CTestSink* AsTestSink(IBaseFilter* filter)
{
    return dynamic_cast<CTestSink*>(filter);
}
