#include "graphkit/DirectShowSystem.h"

#include "graphkit/ComUtils.h"
#include "graphkit/FilterUtils.h"
#include "graphkit/OwnedItems.h"
#include "graphkit/WmProfile.h"

#include "com/ClassRegistry.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "com/TaskMemory.h"
#include "corekit/StringBuffer.h"

#include <cstring>

using graphkit::AnyDevice;
using graphkit::SafeRelease;

CDirectShowSystem* CDirectShowSystem::sSystem = nullptr;

namespace
{

const char kAcmWrapper[] = "ACM Wrapper";

template <typename T>
T* ItemOf(const CPointerList& list, int index)
{
    return static_cast<T*>(list.GetAt(index));
}

// From the last to the first: out of the list, then deleted.
template <typename T, typename Remove>
void ClearList(CPointerList& list, Remove remove)
{
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
    {
        T* item = ItemOf<T>(list, i);
        remove(item);
        delete item;
    }
}

// The first entry of the table with that number, or null.
template <typename T>
const T* EntryOf(const CPointerList& table, LONG type)
{
    for (int i = 0; i < table.GetItemCount(); ++i)
        if (ItemOf<T>(table, i)->type == type)
            return ItemOf<T>(table, i);
    return nullptr;
}

template <typename T>
LONG TypeOfName(const CPointerList& table, const char* displayName)
{
    for (int i = 0; i < table.GetItemCount(); ++i)
        if (displayName && ItemOf<T>(table, i)->displayName == displayName)
            return ItemOf<T>(table, i)->type;
    return 0;
}

template <typename T>
CString NameAt(const CPointerList& table, int index)
{
    const T* entry = ItemOf<T>(table, index);
    return entry ? entry->displayName : CString();
}

// The last compressor of exactly that name.
template <typename T>
T* Named(const CPointerList& list, const char* name)
{
    if (!name)
        return nullptr;
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
        if (ItemOf<T>(list, i)->GetName() == name)
            return ItemOf<T>(list, i);
    return nullptr;
}

void AddVideoCaptureCallback(void* context, IMoniker*, const char* displayName, const char* friendlyName,
                             unsigned short)
{
    static_cast<CDirectShowSystem*>(context)->AddVideoCaptureDevice(friendlyName, displayName);
}

void AddAudioCaptureCallback(void* context, IMoniker*, const char* displayName, const char* friendlyName,
                             unsigned short)
{
    static_cast<CDirectShowSystem*>(context)->AddAudioCaptureDevice(friendlyName, displayName);
}

void AddVideoCompressorCallback(void* context, IMoniker*, const char*, const char* friendlyName,
                                unsigned short)
{
    auto* system = static_cast<CDirectShowSystem*>(context);
    system->PopulateVideoCompressorSettings(system->CreateVideoCompressor(friendlyName, 0));
}

void AddAudioCompressorCallback(void* context, IMoniker* device, const char*, const char* friendlyName,
                                unsigned short)
{
    auto* system = static_cast<CDirectShowSystem*>(context);
    // The name first: binding the filter may use the scratch ring the name is in.
    auto* compressor = new CAudioCompressor;
    compressor->SetName(friendlyName);
    IBaseFilter* filter = nullptr;
    if (FAILED(device->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&filter))) || !filter)
    {
        delete compressor;
        return;
    }
    if (system->PopulateAudioCompressorSettings(compressor, filter))
        system->AddAudioCompressor(compressor);
    else
        delete compressor;
    filter->Release();
}

} // namespace

CDirectShowSystem::CDirectShowSystem()
{
    PopulateVideoCaptures();
    PopulateAudioCaptures();
    PopulateVideoCompressors();
    PopulateAudioCompressors();
    AddAcmWrapper();
    PopulateSplitterTypes();
    PopulateVideoTypes();
    PopulateAudioTypes();
    if (!sSystem)
        sSystem = this;
}

CDirectShowSystem::~CDirectShowSystem()
{
    if (sSystem == this)
        sSystem = nullptr;
    ClearVideoCaptures();
    ClearAudioCaptures();
    ClearVideoCompressors();
    ClearAudioCompressors();
    ClearSplitterTypes();
    ClearVideoTypes();
    ClearAudioTypes();
}

// --- Enumeration ---

void CDirectShowSystem::IteratorThroughDevices(GUID category, DeviceCallback callback)
{
    AnyDevice(category,
              [&](IMoniker* device, LPCOLESTR displayName, LPCOLESTR friendlyName)
              {
                  if (friendlyName)
                      callback(this, device, UStringBuffer::ToMultiByte(displayName),
                               UStringBuffer::ToMultiByte(friendlyName), 0);
                  return false;
              });
}

void CDirectShowSystem::PopulateVideoCaptures()
{
    IteratorThroughDevices(CLSID_VideoInputDeviceCategory, AddVideoCaptureCallback);
}

void CDirectShowSystem::PopulateAudioCaptures()
{
    IteratorThroughDevices(CLSID_AudioInputDeviceCategory, AddAudioCaptureCallback);
}

void CDirectShowSystem::PopulateVideoCompressors()
{
    IteratorThroughDevices(CLSID_VideoCompressorCategory, AddVideoCompressorCallback);
}

void CDirectShowSystem::PopulateAudioCompressors()
{
    IteratorThroughDevices(CLSID_AudioCompressorCategory, AddAudioCompressorCallback);
}

bool CDirectShowSystem::PopulateVideoCompressorSettings(CVideoCompressor*)
{
    return true;
}

bool CDirectShowSystem::PopulateAudioCompressorSettings(CAudioCompressor* compressor, IBaseFilter* filter)
{
    if (!compressor || !filter)
        return false;
    IPin* output = nullptr;
    IEnumPins* pins = nullptr;
    if (SUCCEEDED(filter->EnumPins(&pins)) && pins)
    {
        IPin* pin = nullptr;
        while (!output && pins->Next(1, &pin, nullptr) == S_OK && pin)
        {
            PIN_DIRECTION direction = PINDIR_INPUT;
            if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT)
                output = pin;
            else
                pin->Release();
        }
        pins->Release();
    }
    if (!output)
        return false;
    const bool added = PopulateAudioCompressorSettings(compressor, output);
    output->Release();
    return added;
}

bool CDirectShowSystem::PopulateAudioCompressorSettings(CAudioCompressor* compressor, IPin* pin)
{
    IEnumMediaTypes* types = nullptr;
    if (!compressor || !pin || FAILED(pin->EnumMediaTypes(&types)) || !types)
        return false;
    bool added = false;
    AM_MEDIA_TYPE* type = nullptr;
    while (types->Next(1, &type, nullptr) == S_OK && type)
    {
        if (type->formattype == FORMAT_WaveFormatEx && type->pbFormat &&
            type->cbFormat >= sizeof(WAVEFORMATEX))
        {
            WAVEFORMATEX wave;
            std::memcpy(&wave, type->pbFormat, sizeof wave);
            auto* setting = new CAudioCompressorSetting;
            setting->SetSampleRate(wave.nSamplesPerSec);
            setting->SetBitsPerSample(wave.wBitsPerSample);
            setting->SetChannelCount(wave.nChannels);
            setting->SetBitrate(wave.nAvgBytesPerSec * 8);
            compressor->AddSetting(setting);
            added = true;
        }
        DeleteMediaType(type);
        type = nullptr;
    }
    types->Release();
    return added;
}

void CDirectShowSystem::AddAcmWrapper()
{
    CAudioDecoderFilter* wrapper = UFilterUtils::CreateAudioDecoder(nullptr, AudioTypeAcmConverter, 0);
    if (!wrapper)
        return;
    wrapper->SetName(kAcmWrapper);
    if (wrapper->Create())
    {
        auto* compressor = new CAudioCompressor;
        compressor->SetName(kAcmWrapper);
        if (PopulateAudioCompressorSettings(compressor, wrapper->GetFilter()))
            AddAudioCompressor(compressor);
        else
            delete compressor;
        wrapper->Release();
    }
    delete wrapper;
}

// --- Devices ---

void CDirectShowSystem::AddVideoCaptureDevice(const char* friendlyName, const char* displayName)
{
    auto* device = new CVideoCaptureDevice;
    device->SetDeviceName(friendlyName);
    device->SetDisplayName(displayName);
    AddVideoDevice(device);
}

void CDirectShowSystem::AddVideoDevice(CVideoCaptureDevice* device)
{
    mVideoDevices.Add(device);
    Broadcast(MessageVideoDeviceAdded, device, nullptr);
}

void CDirectShowSystem::RemoveVideoDevice(CVideoCaptureDevice* device)
{
    mVideoDevices.Remove(device);
    Broadcast(MessageVideoDeviceRemoved, device, nullptr);
}

LONG CDirectShowSystem::GetVideoDeviceCount() const
{
    return mVideoDevices.GetItemCount();
}

CVideoCaptureDevice* CDirectShowSystem::GetVideoDevice(LONG index) const
{
    return ItemOf<CVideoCaptureDevice>(mVideoDevices, int(index));
}

void CDirectShowSystem::AddAudioCaptureDevice(const char* friendlyName, const char* displayName)
{
    auto* device = new CAudioCaptureDevice;
    device->SetDeviceName(friendlyName);
    device->SetDisplayName(displayName);
    AddAudioDevice(device);
}

void CDirectShowSystem::AddAudioDevice(CAudioCaptureDevice* device)
{
    mAudioDevices.Add(device);
    Broadcast(MessageAudioDeviceAdded, device, nullptr);
}

void CDirectShowSystem::RemoveAudioDevice(CAudioCaptureDevice* device)
{
    mAudioDevices.Remove(device);
    Broadcast(MessageAudioDeviceRemoved, device, nullptr);
}

LONG CDirectShowSystem::GetAudioDeviceCount() const
{
    return mAudioDevices.GetItemCount();
}

CAudioCaptureDevice* CDirectShowSystem::GetAudioDevice(LONG index) const
{
    return ItemOf<CAudioCaptureDevice>(mAudioDevices, int(index));
}

CAudioCaptureDevice* CDirectShowSystem::GetAudioDeviceByName(const char* name) const
{
    // Before the first registry and after it is gone there is none to ask.
    if (!sSystem || !name)
        return nullptr;
    for (LONG i = 0; i < sSystem->GetAudioDeviceCount(); ++i)
        if (std::strcmp(sSystem->GetAudioDevice(i)->GetDeviceName(), name) == 0)
            return sSystem->GetAudioDevice(i);
    return nullptr;
}

CString CDirectShowSystem::FindFirstVideoCapture()
{
    CVideoCaptureDevice* device = GetVideoDevice(0);
    return device ? device->GetDeviceName() : CString();
}

CString CDirectShowSystem::FindFirstAudioCapture(CString& connector)
{
    CAudioCaptureDevice* device = GetAudioDevice(0);
    if (!device)
        return CString();
    device->Select();
    if (device->GetAudioConnectorCount() > 0)
    {
        CCaptureConnector* line = device->FindAudioConnector("Microphone");
        if (!line)
            line = device->FindAudioConnector("Line-in");
        if (!line)
            line = device->GetAudioConnector(0);
        connector = line->GetName();
    }
    device->Deselect();
    return device->GetDeviceName();
}

void CDirectShowSystem::ClearVideoCaptures()
{
    ClearList<CVideoCaptureDevice>(mVideoDevices,
                                   [this](CVideoCaptureDevice* device) { RemoveVideoDevice(device); });
}

void CDirectShowSystem::ClearAudioCaptures()
{
    ClearList<CAudioCaptureDevice>(mAudioDevices,
                                   [this](CAudioCaptureDevice* device) { RemoveAudioDevice(device); });
}

// --- Compressors ---

CVideoCompressor* CDirectShowSystem::CreateVideoCompressor(const char* name, unsigned short blockSize)
{
    auto* compressor = new CVideoCompressor;
    compressor->SetName(name);
    compressor->SetBlockSize(blockSize);
    AddVideoCompressor(compressor);
    return compressor;
}

CAudioCompressor* CDirectShowSystem::CreateAudioCompressor(const char* name)
{
    auto* compressor = new CAudioCompressor;
    compressor->SetName(name);
    AddAudioCompressor(compressor);
    return compressor;
}

void CDirectShowSystem::AddVideoCompressor(CVideoCompressor* compressor)
{
    mVideoCompressors.Add(compressor);
}

void CDirectShowSystem::RemoveVideoCompressor(CVideoCompressor* compressor)
{
    mVideoCompressors.Remove(compressor);
}

int CDirectShowSystem::GetVideoCompressorCount() const
{
    return mVideoCompressors.GetItemCount();
}

CVideoCompressor* CDirectShowSystem::GetVideoCompressor(int index) const
{
    return ItemOf<CVideoCompressor>(mVideoCompressors, index);
}

void CDirectShowSystem::AddAudioCompressor(CAudioCompressor* compressor)
{
    mAudioCompressors.Add(compressor);
}

void CDirectShowSystem::RemoveAudioCompressor(CAudioCompressor* compressor)
{
    mAudioCompressors.Remove(compressor);
}

int CDirectShowSystem::GetAudioCompressorCount() const
{
    return mAudioCompressors.GetItemCount();
}

CAudioCompressor* CDirectShowSystem::GetAudioCompressor(int index) const
{
    return ItemOf<CAudioCompressor>(mAudioCompressors, index);
}

CVideoCompressor* CDirectShowSystem::FindVideoCompressor(const char* name) const
{
    return Named<CVideoCompressor>(mVideoCompressors, name);
}

CAudioCompressor* CDirectShowSystem::FindAudioCompressor(const char* name) const
{
    return Named<CAudioCompressor>(mAudioCompressors, name);
}

CVideoCompressor* CDirectShowSystem::FindVideoCompressor(EVideoType type) const
{
    const CString internalName = GetVideoInternalName(type);
    return internalName.IsEmpty() ? nullptr : FindVideoCompressor(internalName);
}

CAudioCompressor* CDirectShowSystem::FindAudioCompressor(EAudioType type) const
{
    const CString internalName = GetAudioInternalName(type);
    return internalName.IsEmpty() ? nullptr : FindAudioCompressor(internalName);
}

ULONG CDirectShowSystem::GetHighestSampleRate(CAudioCompressor* compressor) const
{
    if (!compressor)
        return 0;
    const CAudioCompressor* reference = FindAudioCompressor(kAcmWrapper);
    if (!reference || reference == compressor)
        return compressor->GetHighestSampleRate();
    ULONG highest = 0;
    for (int i = 0; i < compressor->GetSettingCount(); ++i)
    {
        const ULONG rate = compressor->GetSetting(i)->GetSampleRate();
        if (rate > highest && reference->HasSetting(rate))
            highest = rate;
    }
    return highest;
}

void CDirectShowSystem::ClearVideoCompressors()
{
    graphkit::DeleteOwned<CVideoCompressor>(mVideoCompressors);
}

void CDirectShowSystem::ClearAudioCompressors()
{
    graphkit::DeleteOwned<CAudioCompressor>(mAudioCompressors);
}

// --- Type tables ---

void CDirectShowSystem::PopulateSplitterTypes()
{
    AddSplitterType(SplitterTypeAvi, "AVI");
    AddSplitterType(SplitterTypeMpeg1, "MPEG-1 Video");
    AddSplitterType(SplitterTypeMpeg2, "MPEG-2 Video");
    AddSplitterType(SplitterTypeWindowsMedia, "Windows Media Video");
    AddSplitterType(SplitterTypeWav, "WAV Audio");
    AddSplitterType(SplitterTypeQuickTime, "QuickTime Video");
    AddSplitterType(SplitterTypeRealVideo, "RealVideo");
    AddSplitterType(SplitterTypeDv, "DV Camcorder");
    AddSplitterType(SplitterTypeAnalogVideo, "Analog Video");
    AddSplitterType(SplitterTypeMidi, "MIDI Audio");
    AddSplitterType(SplitterTypeMod, "MOD Audio");
}

void CDirectShowSystem::PopulateVideoTypes()
{
    AddVideoType(VideoTypeCinepak, "Cinepak", "cvid", 1);
    AddVideoType(VideoTypeIndeo32, "Intel Indeo® Video 3", "iv32", 1);
    AddVideoType(VideoTypeIndeo44, "Intel Indeo® Video 4", "iv41", 4);
    AddVideoType(VideoTypeIndeo51, "Intel Indeo® video 5", "iv50", 1);
    AddVideoType(VideoTypeMicrosoftRle, "Microsoft RLE", "mrle", 1);
    AddVideoType(VideoTypeMicrosoftVideo1, "Microsoft Video 1", "msvc", 1);
    AddVideoType(VideoTypeMotionJpeg, "Motion JPEG", "MJPEG Compressor", 1);
    AddVideoType(VideoTypeScreenCapture, "TechSmith Screen Capture", "tscc", 1);
}

void CDirectShowSystem::PopulateAudioTypes()
{
    AddAudioType(AudioTypePcm, "Uncompressed", "PCM");
    AddAudioType(AudioTypeTrueSpeech, "DSP Group TrueSpeech", "DSP Group TrueSpeech(TM)");
    AddAudioType(AudioTypeAdpcm, "Microsoft ADPCM", "Microsoft ADPCM");
    AddAudioType(AudioTypeMp3, "MP3", "MPEG Layer-3");
    AddAudioType(AudioTypeWindowsMediaV2, "Windows Media Audio V2", "Windows Media Audio V2");
}

void CDirectShowSystem::AddSplitterType(ESplitterType type, const char* displayName)
{
    auto* entry = new SMediaTypeEntry;
    entry->type = type;
    entry->displayName = displayName;
    mSplitterTypes.Add(entry);
}

void CDirectShowSystem::AddVideoType(EVideoType type, const char* displayName, const char* internalName,
                                     unsigned short blockSize)
{
    auto* entry = new SVideoTypeEntry;
    entry->type = type;
    entry->displayName = displayName;
    entry->internalName = internalName;
    entry->blockSize = blockSize;
    mVideoTypes.Add(entry);
}

void CDirectShowSystem::AddAudioType(EAudioType type, const char* displayName, const char* internalName)
{
    auto* entry = new SMediaTypeEntry;
    entry->type = type;
    entry->displayName = displayName;
    entry->internalName = internalName;
    mAudioTypes.Add(entry);
}

void CDirectShowSystem::ClearSplitterTypes()
{
    graphkit::DeleteOwned<SMediaTypeEntry>(mSplitterTypes);
}

void CDirectShowSystem::ClearVideoTypes()
{
    graphkit::DeleteOwned<SVideoTypeEntry>(mVideoTypes);
}

void CDirectShowSystem::ClearAudioTypes()
{
    graphkit::DeleteOwned<SMediaTypeEntry>(mAudioTypes);
}

int CDirectShowSystem::GetSplitterTypeCount() const
{
    return mSplitterTypes.GetItemCount();
}

CString CDirectShowSystem::GetSplitterName(int index) const
{
    return NameAt<SMediaTypeEntry>(mSplitterTypes, index);
}

CString CDirectShowSystem::GetSplitterTypeName(ESplitterType type) const
{
    const SMediaTypeEntry* entry = EntryOf<SMediaTypeEntry>(mSplitterTypes, type);
    return entry ? entry->displayName : CString();
}

ESplitterType CDirectShowSystem::GetSplitterType(const char* displayName) const
{
    return ESplitterType(TypeOfName<SMediaTypeEntry>(mSplitterTypes, displayName));
}

int CDirectShowSystem::GetVideoTypeCount() const
{
    return mVideoTypes.GetItemCount();
}

CString CDirectShowSystem::GetVideoName(int index) const
{
    return NameAt<SVideoTypeEntry>(mVideoTypes, index);
}

CString CDirectShowSystem::GetVideoTypeName(EVideoType type) const
{
    const SVideoTypeEntry* entry = EntryOf<SVideoTypeEntry>(mVideoTypes, type);
    return entry ? entry->displayName : CString();
}

CString CDirectShowSystem::GetVideoInternalName(EVideoType type) const
{
    const SVideoTypeEntry* entry = EntryOf<SVideoTypeEntry>(mVideoTypes, type);
    return entry ? entry->internalName : CString();
}

EVideoType CDirectShowSystem::GetVideoType(const char* displayName) const
{
    return EVideoType(TypeOfName<SVideoTypeEntry>(mVideoTypes, displayName));
}

EVideoType CDirectShowSystem::GetVideoType(int index) const
{
    const SVideoTypeEntry* entry = ItemOf<SVideoTypeEntry>(mVideoTypes, index);
    return entry ? EVideoType(entry->type) : VideoTypeNone;
}

int CDirectShowSystem::GetAudioTypeCount() const
{
    return mAudioTypes.GetItemCount();
}

CString CDirectShowSystem::GetAudioName(int index) const
{
    return NameAt<SMediaTypeEntry>(mAudioTypes, index);
}

CString CDirectShowSystem::GetAudioTypeName(EAudioType type) const
{
    const SMediaTypeEntry* entry = EntryOf<SMediaTypeEntry>(mAudioTypes, type);
    return entry ? entry->displayName : CString();
}

CString CDirectShowSystem::GetAudioInternalName(EAudioType type) const
{
    const SMediaTypeEntry* entry = EntryOf<SMediaTypeEntry>(mAudioTypes, type);
    return entry ? entry->internalName : CString();
}

EAudioType CDirectShowSystem::GetAudioType(const char* displayName) const
{
    return EAudioType(TypeOfName<SMediaTypeEntry>(mAudioTypes, displayName));
}

EAudioType CDirectShowSystem::GetAudioType(int index) const
{
    const SMediaTypeEntry* entry = ItemOf<SMediaTypeEntry>(mAudioTypes, index);
    return entry ? EAudioType(entry->type) : AudioTypePcm;
}

// --- Profiles ---

int CDirectShowSystem::GetProfileCount()
{
    return mProfiles.GetItemCount();
}

CWmProfile* CDirectShowSystem::GetProfile(unsigned short version, const char* name)
{
    for (int i = 0; name && i < mProfiles.GetItemCount(); ++i)
    {
        CWmProfile* profile = ItemOf<CWmProfile>(mProfiles, i);
        if (profile->GetName() == name && (version == 0 || profile->GetVersion() == version))
            return profile;
    }
    return nullptr;
}

CWmProfile* CDirectShowSystem::GetProfile(int index)
{
    return ItemOf<CWmProfile>(mProfiles, index);
}

CWmProfile* CDirectShowSystem::FindCloseMatch(unsigned short version, ULONG bitrate, bool video, bool audio)
{
    auto distance = [bitrate](ULONG rate) { return rate > bitrate ? rate - bitrate : bitrate - rate; };
    CWmProfile* closest = nullptr;
    for (int i = 0; i < mProfiles.GetItemCount(); ++i)
    {
        CWmProfile* profile = ItemOf<CWmProfile>(mProfiles, i);
        if (profile->HasVideo() != video || profile->HasAudio() != audio ||
            (version != 0 && profile->GetVersion() != version))
            continue;
        if (!closest || distance(profile->GetBitrate()) < distance(closest->GetBitrate()))
            closest = profile;
    }
    return closest;
}

ULONG CDirectShowSystem::FindClosestBitrate(ULONG bitrate, bool video, bool audio)
{
    CWmProfile* profile = FindCloseMatch(0, bitrate, video, audio);
    return profile ? profile->GetBitrate() : 0;
}

bool CDirectShowSystem::HasProfile(unsigned short version)
{
    for (int i = 0; i < GetProfileCount(); ++i)
    {
        CWmProfile* profile = GetProfile(i);
        if (profile && profile->GetVersion() == version)
            return true;
    }
    return false;
}
