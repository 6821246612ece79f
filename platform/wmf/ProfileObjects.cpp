// The runtime's COM objects: the profile manager, profiles and stream configurations over the records of
// Profile.h, and the exported WMCreateProfileManager.

#include "wmf/Profile.h"

#include "com/UnknownImpl.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace wmf
{
namespace
{
// Answered by the runtime's own profiles only, so that the manager can read the one it is given.
DEFINE_GUID(IID_CProfile, 0x0F5DA1E0, 0x5E7A, 0x4C3B, 0x9D, 0x21, 0x57, 0x4D, 0x50, 0x52, 0x4F, 0x46);

template <typename Length>
HRESULT CopyText(const std::u16string& text, WCHAR* buffer, Length* length)
{
    if (!length)
        return E_POINTER;
    const size_t needed = text.size() + 1;
    if (needed > std::numeric_limits<Length>::max())
        return E_FAIL;
    if (!buffer)
    {
        *length = Length(needed);
        return S_OK;
    }
    if (*length < needed)
    {
        *length = Length(needed);
        return E_NOT_SUFFICIENT_BUFFER;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    *length = Length(needed);
    return S_OK;
}

// A value into an out-parameter.
template <typename T>
HRESULT Give(T* out, const T& value)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

HRESULT SetText(const WCHAR* text, std::u16string& into)
{
    if (!text)
        return E_POINTER;
    into = text;
    return S_OK;
}

// A stream's configuration: a copy, which changes nothing in the profile it came from.
class CStreamConfig : public CUnknownImpl<IWMStreamConfig>, public IWMVideoMediaProps
{
public:
    explicit CStreamConfig(SStream stream) : mStream(std::move(stream)) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        return CUnknownImpl::QueryInterface(iid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return CUnknownImpl::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CUnknownImpl::Release(); }

    STDMETHODIMP GetStreamType(GUID* type) override { return Give(type, mStream.type); }
    STDMETHODIMP GetStreamNumber(WORD* number) override { return Give(number, mStream.number); }
    STDMETHODIMP SetStreamNumber(WORD number) override
    {
        if (number < 1 || number > 63)
            return E_INVALIDARG;
        mStream.number = number;
        return S_OK;
    }
    STDMETHODIMP GetStreamName(WCHAR* name, WORD* length) override
    {
        return CopyText(mStream.name, name, length);
    }
    STDMETHODIMP SetStreamName(WCHAR* name) override { return SetText(name, mStream.name); }
    STDMETHODIMP GetConnectionName(WCHAR* name, WORD* length) override
    {
        return CopyText(mStream.connection, name, length);
    }
    STDMETHODIMP SetConnectionName(WCHAR* name) override { return SetText(name, mStream.connection); }
    STDMETHODIMP GetBitrate(DWORD* bitrate) override { return Give(bitrate, mStream.bitrate); }
    STDMETHODIMP SetBitrate(DWORD bitrate) override
    {
        mStream.bitrate = bitrate;
        return S_OK;
    }
    STDMETHODIMP GetBufferWindow(DWORD* window) override { return Give(window, mStream.bufferWindow); }
    STDMETHODIMP SetBufferWindow(DWORD window) override
    {
        mStream.bufferWindow = window;
        return S_OK;
    }

    STDMETHODIMP GetType(GUID* type) override { return GetStreamType(type); }
    STDMETHODIMP GetMediaType(WM_MEDIA_TYPE* type, DWORD* size) override
    {
        if (!size)
            return E_POINTER;
        const DWORD needed = DWORD(sizeof(WM_MEDIA_TYPE) + mStream.format.size());
        if (!type || *size < needed)
        {
            *size = needed;
            return type ? E_NOT_SUFFICIENT_BUFFER : S_OK;
        }
        type->majortype = mStream.type;
        type->subtype = mStream.subtype;
        type->bFixedSizeSamples = mStream.fixedSizeSamples;
        type->bTemporalCompression = mStream.temporalCompression;
        type->lSampleSize = mStream.sampleSize;
        type->formattype = mStream.formatType;
        type->pUnk = nullptr;
        type->cbFormat = ULONG(mStream.format.size());
        type->pbFormat = reinterpret_cast<BYTE*>(type + 1);
        if (!mStream.format.empty())
            memcpy(type->pbFormat, mStream.format.data(), mStream.format.size());
        *size = needed;
        return S_OK;
    }
    STDMETHODIMP SetMediaType(WM_MEDIA_TYPE* type) override
    {
        if (!type || (type->cbFormat && !type->pbFormat))
            return E_POINTER;
        SStream changed = mStream;
        changed.subtype = type->subtype;
        changed.fixedSizeSamples = type->bFixedSizeSamples;
        changed.temporalCompression = type->bTemporalCompression;
        changed.sampleSize = type->lSampleSize;
        changed.formatType = type->formattype;
        changed.format.assign(type->pbFormat, type->pbFormat + type->cbFormat);
        if (type->majortype != mStream.type || !IsValidMediaType(changed))
            return E_INVALIDARG;
        mStream = std::move(changed);
        return S_OK;
    }

    STDMETHODIMP GetMaxKeyFrameSpacing(LONGLONG* time) override
    {
        return Give(time, mStream.maxKeyFrameSpacing);
    }
    STDMETHODIMP SetMaxKeyFrameSpacing(LONGLONG time) override
    {
        if (time < 0)
            return E_INVALIDARG;
        mStream.maxKeyFrameSpacing = time;
        return S_OK;
    }
    STDMETHODIMP GetQuality(DWORD* quality) override { return Give(quality, mStream.quality); }
    STDMETHODIMP SetQuality(DWORD quality) override
    {
        if (quality > 100)
            return E_INVALIDARG;
        mStream.quality = quality;
        return S_OK;
    }

protected:
    void* QueryOther(REFIID iid) override
    {
        if (iid == IID_IWMMediaProps)
            return static_cast<IWMMediaProps*>(static_cast<IWMVideoMediaProps*>(this));
        if (iid == IID_IWMVideoMediaProps && mStream.IsVideo())
            return static_cast<IWMVideoMediaProps*>(this);
        return nullptr;
    }

private:
    SStream mStream;
};

HRESULT MakeStreamConfig(const SStream& stream, IWMStreamConfig** config)
{
    *config = new (std::nothrow) CStreamConfig(stream);
    return *config ? S_OK : E_OUTOFMEMORY;
}

class CProfile : public CUnknownImpl<IWMProfile>
{
public:
    explicit CProfile(SProfile profile) : mProfile(std::move(profile)) {}

    // The runtime's profile behind an interface, with a reference added; null for any other.
    static CProfile* From(IWMProfile* profile)
    {
        void* own = nullptr;
        if (!profile || FAILED(profile->QueryInterface(IID_CProfile, &own)))
            return nullptr;
        return static_cast<CProfile*>(static_cast<IWMProfile*>(own));
    }

    SProfile Copy() const
    {
        std::lock_guard lock(mMutex);
        return mProfile;
    }

    STDMETHODIMP GetVersion(WMT_VERSION* version) override
    {
        std::lock_guard lock(mMutex);
        return Give(version, mProfile.version);
    }
    STDMETHODIMP GetName(WCHAR* name, DWORD* length) override
    {
        std::lock_guard lock(mMutex);
        return CopyText(mProfile.name, name, length);
    }
    STDMETHODIMP SetName(const WCHAR* name) override
    {
        std::lock_guard lock(mMutex);
        return SetText(name, mProfile.name);
    }
    STDMETHODIMP GetDescription(WCHAR* description, DWORD* length) override
    {
        std::lock_guard lock(mMutex);
        return CopyText(mProfile.description, description, length);
    }
    STDMETHODIMP SetDescription(const WCHAR* description) override
    {
        std::lock_guard lock(mMutex);
        return SetText(description, mProfile.description);
    }
    STDMETHODIMP GetStreamCount(DWORD* count) override
    {
        std::lock_guard lock(mMutex);
        return Give(count, DWORD(mProfile.streams.size()));
    }
    STDMETHODIMP GetStream(DWORD index, IWMStreamConfig** config) override
    {
        if (!config)
            return E_POINTER;
        *config = nullptr;
        std::lock_guard lock(mMutex);
        if (index >= mProfile.streams.size())
            return E_INVALIDARG;
        return MakeStreamConfig(mProfile.streams[index], config);
    }
    STDMETHODIMP GetStreamByNumber(WORD number, IWMStreamConfig** config) override
    {
        if (!config)
            return E_POINTER;
        *config = nullptr;
        std::lock_guard lock(mMutex);
        auto found = FindNumber(number);
        return found == mProfile.streams.end() ? E_INVALIDARG : MakeStreamConfig(*found, config);
    }
    STDMETHODIMP RemoveStream(IWMStreamConfig* config) override
    {
        if (!config)
            return E_POINTER;
        WORD number = 0;
        if (FAILED(config->GetStreamNumber(&number)))
            return E_INVALIDARG;
        std::lock_guard lock(mMutex);
        auto found = FindNumber(number);
        if (found == mProfile.streams.end())
            return E_INVALIDARG;
        mProfile.streams.erase(found);
        return S_OK;
    }

protected:
    void* QueryOther(REFIID iid) override
    {
        return iid == IID_CProfile ? static_cast<IWMProfile*>(this) : nullptr;
    }

private:
    std::vector<SStream>::iterator FindNumber(WORD number)
    {
        return std::find_if(mProfile.streams.begin(), mProfile.streams.end(),
                            [number](const SStream& stream) { return stream.number == number; });
    }

    mutable std::mutex mMutex;
    SProfile mProfile;
};

HRESULT MakeProfile(SProfile profile, IWMProfile** result)
{
    *result = new (std::nothrow) CProfile(std::move(profile));
    return *result ? S_OK : E_OUTOFMEMORY;
}

class CProfileManager : public CUnknownImpl<IWMProfileManager2>
{
public:
    STDMETHODIMP CreateEmptyProfile(WMT_VERSION version, IWMProfile** profile) override
    {
        if (!profile)
            return E_POINTER;
        *profile = nullptr;
        if (!IsKnownVersion(version))
            return E_INVALIDARG;
        SProfile empty;
        empty.version = version;
        return MakeProfile(std::move(empty), profile);
    }
    STDMETHODIMP LoadProfileByID(REFGUID, IWMProfile** profile) override
    {
        if (!profile)
            return E_POINTER;
        *profile = nullptr;
        return E_INVALIDARG;
    }
    STDMETHODIMP LoadProfileByData(const WCHAR* text, IWMProfile** profile) override
    {
        if (!text || !profile)
            return E_POINTER;
        *profile = nullptr;
        SProfile loaded;
        if (!UProfileText::Load(text, loaded))
            return E_INVALIDARG;
        return MakeProfile(std::move(loaded), profile);
    }
    STDMETHODIMP SaveProfile(IWMProfile* profile, WCHAR* text, DWORD* length) override
    {
        if (!profile || !length)
            return E_POINTER;
        CProfile* own = CProfile::From(profile);
        if (!own)
            return E_INVALIDARG;
        const std::u16string saved = UProfileText::Save(own->Copy());
        own->Release();
        return CopyText(saved, text, length);
    }
    STDMETHODIMP GetSystemProfileCount(DWORD* count) override
    {
        return Give(count, DWORD(USystemProfiles::Get(mVersion).size()));
    }
    STDMETHODIMP LoadSystemProfile(DWORD index, IWMProfile** profile) override
    {
        if (!profile)
            return E_POINTER;
        *profile = nullptr;
        const std::vector<SProfile>& list = USystemProfiles::Get(mVersion);
        return index < list.size() ? MakeProfile(list[index], profile) : E_INVALIDARG;
    }
    STDMETHODIMP GetSystemProfileVersion(WMT_VERSION* version) override
    {
        return Give(version, mVersion.load());
    }
    STDMETHODIMP SetSystemProfileVersion(WMT_VERSION version) override
    {
        if (!IsKnownVersion(version))
            return E_INVALIDARG;
        mVersion = version;
        return S_OK;
    }

protected:
    void* QueryOther(REFIID iid) override
    {
        return iid == IID_IWMProfileManager ? static_cast<IWMProfileManager*>(this) : nullptr;
    }

private:
    std::atomic<WMT_VERSION> mVersion{WMT_VER_8_0};
};
} // namespace
} // namespace wmf

STDAPI WMCreateProfileManager(IWMProfileManager** ppProfileManager)
{
    if (!ppProfileManager)
        return E_POINTER;
    *ppProfileManager = new (std::nothrow) wmf::CProfileManager;
    return *ppProfileManager ? S_OK : E_OUTOFMEMORY;
}
