#include "SystemTestFilters.h"

#include "com/ClassRegistry.h"
#include "com/UnknownImpl.h"
#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/base/Source.h"
#include "dshow/base/WideText.h"
#include "win32/Registry.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace
{

std::unordered_map<GUID, std::vector<STestFormat>>& Formats()
{
    static std::unordered_map<GUID, std::vector<STestFormat>> table;
    return table;
}

int sCaptures = 0;

// An output pin that offers a list of types (and connects to nothing in these tests).
class CListingPin : public CBaseOutputPin
{
public:
    CListingPin(CBaseFilter* filter, CCritSec* lock, HRESULT* result, std::vector<CMediaType> types)
        : CBaseOutputPin("listing pin", filter, lock, result, u"Output"), mTypes(std::move(types))
    {
    }
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    HRESULT GetMediaType(int position, CMediaType* type) override
    {
        if (position < 0)
            return E_INVALIDARG;
        if (size_t(position) >= mTypes.size())
            return VFW_S_NO_MORE_ITEMS;
        *type = mTypes[size_t(position)];
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator*, ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

private:
    std::vector<CMediaType> mTypes;
};

// An input line: a pin that takes nothing and reports what its mixer is told.
class CLinePin : public CBasePin, public IAMAudioInputMixer
{
public:
    CLinePin(CBaseFilter* filter, CCritSec* lock, HRESULT* result, LPCWSTR name)
        : CBasePin("line pin", filter, lock, result, name, PINDIR_INPUT), mName(dshowbase::Narrow(name))
    {
    }
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IAMAudioInputMixer)
            return GetInterface(static_cast<IAMAudioInputMixer*>(this), object);
        return CBasePin::NonDelegatingQueryInterface(iid, object);
    }
    HRESULT CheckMediaType(const CMediaType*) override { return VFW_E_TYPE_NOT_ACCEPTED; }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

    STDMETHODIMP put_Enable(BOOL enable) override
    {
        SMixerCalls& calls = USystemTestFilters::MixerCalls()[mName];
        calls.enabled = enable;
        ++calls.calls;
        return S_OK;
    }
    STDMETHODIMP get_Enable(BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Mono(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Mono(BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MixLevel(double level) override
    {
        SMixerCalls& calls = USystemTestFilters::MixerCalls()[mName];
        calls.level = level;
        ++calls.calls;
        return S_OK;
    }
    STDMETHODIMP get_MixLevel(double*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Pan(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_Pan(double*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Loudness(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Loudness(BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Treble(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_Treble(double*) override { return E_NOTIMPL; }
    STDMETHODIMP get_TrebleRange(double*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Bass(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_Bass(double*) override { return E_NOTIMPL; }
    STDMETHODIMP get_BassRange(double*) override { return E_NOTIMPL; }

private:
    std::string mName;
};

CMediaType WaveType(const STestFormat& format)
{
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    auto* wave = reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
    std::memset(wave, 0, sizeof *wave);
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->nChannels = format.channels;
    wave->nSamplesPerSec = format.rate;
    wave->wBitsPerSample = format.bits;
    wave->nBlockAlign = WORD(format.channels * std::max<WORD>(format.bits / 8, 1));
    wave->nAvgBytesPerSec = format.bitrate / 8;
    return type;
}

class CTestDeviceFilter : public CBaseFilter
{
public:
    CTestDeviceFilter(REFCLSID clsid, std::vector<CMediaType> types, std::vector<const char16_t*> lines)
        : CBaseFilter("test device", nullptr, &mLock, clsid)
    {
        HRESULT hr = S_OK;
        mPins.push_back(new CListingPin(this, &mLock, &hr, std::move(types)));
        for (const char16_t* line : lines)
            mPins.push_back(new CLinePin(this, &mLock, &hr, line));
    }
    ~CTestDeviceFilter() override
    {
        for (CBasePin* pin : mPins)
            delete pin;
    }
    int GetPinCount() override { return int(mPins.size()); }
    CBasePin* GetPin(int index) override
    {
        return index >= 0 && size_t(index) < mPins.size() ? mPins[size_t(index)] : nullptr;
    }

private:
    CCritSec mLock;
    std::vector<CBasePin*> mPins;
};

// The live device's output: 20 ms of a tone per sample, each delivered no sooner than a device would have
// it, timed from the run's start.
class CToneStream : public CSourceStream
{
public:
    static constexpr STestFormat kFormat = {44100, 2, 16, 1411200};
    static constexpr LONG kFrames = 882; // 20 ms

    CToneStream(CSource* filter, HRESULT* result) : CSourceStream("tone pin", result, filter, u"Capture") {}

    HRESULT GetMediaType(CMediaType* type) override
    {
        *type = WaveType(kFormat);
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        request->cBuffers = std::max<LONG>(request->cBuffers, 4);
        request->cbBuffer = std::max<LONG>(request->cbBuffer, kFrames * 4);
        request->cbAlign = std::max<LONG>(request->cbAlign, 1);
        ALLOCATOR_PROPERTIES actual;
        HRESULT hr = allocator->SetProperties(request, &actual);
        if (FAILED(hr))
            return hr;
        return actual.cbBuffer < kFrames * 4 ? E_FAIL : S_OK;
    }
    HRESULT OnThreadStartPlay() override
    {
        mStarted = std::chrono::steady_clock::now();
        mFrame = 0;
        return S_OK;
    }
    HRESULT FillBuffer(IMediaSample* sample) override
    {
        std::this_thread::sleep_until(mStarted +
                                      std::chrono::microseconds((mFrame + kFrames) * 1000000 / kFormat.rate));
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        auto* samples = reinterpret_cast<short*>(data);
        for (LONG i = 0; i < kFrames; ++i)
        {
            const double t = double(mFrame + i) / kFormat.rate;
            samples[2 * i] = samples[2 * i + 1] = short(12000 * std::sin(2 * M_PI * 440 * t));
        }
        sample->SetActualDataLength(kFrames * 4);
        REFERENCE_TIME start = mFrame * UNITS / kFormat.rate;
        mFrame += kFrames;
        REFERENCE_TIME stop = mFrame * UNITS / kFormat.rate;
        sample->SetTime(&start, &stop);
        sample->SetSyncPoint(TRUE);
        return S_OK;
    }
    STDMETHODIMP Notify(IBaseFilter*, Quality) override { return E_NOTIMPL; }

private:
    std::chrono::steady_clock::time_point mStarted;
    LONGLONG mFrame = 0;
};

class CLiveDeviceFilter : public CSource
{
public:
    explicit CLiveDeviceFilter(HRESULT* result)
        : CSource("live test device", nullptr, CLSID_SystemTestLiveCapture, result)
    {
        new CToneStream(this, result); // joins the filter's streams
        for (const char16_t* line : {u"Microphone", u"Line-in"})
            mLines.push_back(new CLinePin(this, &m_cStateLock, result, line));
    }
    ~CLiveDeviceFilter() override
    {
        for (CBasePin* pin : mLines)
            delete pin;
    }
    int GetPinCount() override { return CSource::GetPinCount() + int(mLines.size()); }
    CBasePin* GetPin(int index) override
    {
        const int streams = CSource::GetPinCount();
        if (index < streams)
            return CSource::GetPin(index);
        index -= streams;
        return index >= 0 && size_t(index) < mLines.size() ? mLines[size_t(index)] : nullptr;
    }

private:
    std::vector<CBasePin*> mLines;
};

class CTestFactory : public CUnknownImpl<IClassFactory>
{
public:
    explicit CTestFactory(const CLSID& clsid) : mClass(clsid) {}
    STDMETHODIMP CreateInstance(LPUNKNOWN outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        if (mClass == CLSID_SystemTestLiveCapture)
        {
            HRESULT created = S_OK;
            auto* live = new CLiveDeviceFilter(&created);
            HRESULT hr = SUCCEEDED(created) ? live->NonDelegatingQueryInterface(iid, object) : created;
            if (FAILED(hr))
                delete live;
            return hr;
        }
        CTestDeviceFilter* filter = nullptr;
        if (mClass == CLSID_SystemTestCapture)
        {
            ++sCaptures;
            filter = new CTestDeviceFilter(mClass, {WaveType({44100, 2, 16, 1411200})},
                                           {u"Microphone", u"Line-in"});
        }
        else
        {
            std::vector<CMediaType> types;
            for (const STestFormat& format : Formats()[mClass])
                types.push_back(WaveType(format));
            filter = new CTestDeviceFilter(mClass, std::move(types), {});
        }
        HRESULT hr = filter->NonDelegatingQueryInterface(iid, object);
        if (FAILED(hr))
            delete filter;
        return hr;
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    const CLSID mClass;
};

HRESULT STDAPICALLTYPE TestClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    if (clsid != CLSID_SystemTestCapture && clsid != CLSID_SystemTestCodecA &&
        clsid != CLSID_SystemTestCodecB && clsid != CLSID_SystemTestLiveCapture)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new CTestFactory(clsid);
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

} // namespace

void USystemTestFilters::Register()
{
    static std::once_flag once;
    std::call_once(once, [] { com::RegisterPlatformClasses(&TestClassObject); });
}

void USystemTestFilters::SetFormats(REFCLSID codec, std::vector<STestFormat> formats)
{
    Formats()[codec] = std::move(formats);
}

void USystemTestFilters::AddDevice(REFCLSID category, const char* instance, const char* friendlyName,
                                   REFCLSID clsid)
{
    const std::string path = "CLSID\\" + com::GuidToText(category) + "\\Instance\\" + instance;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    const std::string text = com::GuidToText(clsid);
    RegSetValueExA(key, "FriendlyName", 0, REG_SZ, reinterpret_cast<const BYTE*>(friendlyName),
                   DWORD(std::strlen(friendlyName) + 1));
    RegSetValueExA(key, "CLSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD(text.size() + 1));
    RegCloseKey(key);
}

std::map<std::string, SMixerCalls>& USystemTestFilters::MixerCalls()
{
    static std::map<std::string, SMixerCalls> calls;
    return calls;
}

int USystemTestFilters::CapturesMade()
{
    return sCaptures;
}
