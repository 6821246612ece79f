#include "mediamodel/AudioWriterSetting.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelList.h"

#include "corekit/PersistStorage.h"
#include "uikit/PersistUtils.h"

IMPLEMENT_MODEL_CLASS(CAudioWriterSetting, CPersistObject, PersistTypeAudioWriterSetting)
IMPLEMENT_MODEL_CLASS(CAudioCaptureSetting, CAudioWriterSetting, PersistTypeAudioCaptureSetting)
IMPLEMENT_MODEL_CLASS(CAudioConverterSetting, CAudioWriterSetting, PersistTypeAudioConverterSetting)
IMPLEMENT_MODEL_CLASS(CVideoWriterSetting, CAudioWriterSetting, PersistTypeVideoWriterSetting)
IMPLEMENT_MODEL_CLASS(CVideoCaptureSetting, CVideoWriterSetting, PersistTypeVideoCaptureSetting)
IMPLEMENT_MODEL_CLASS(CVideoConverterSetting, CVideoWriterSetting, PersistTypeVideoConverterSetting)
IMPLEMENT_MODEL_CLASS(CBatchVideoConverterSetting, CVideoWriterSetting, PersistTypeBatchVideoConverterSetting)

namespace
{
const USHORT kSmallest = 32;
const USHORT kLargest = 65532; // the largest multiple of 4 of 16 bits
const double kDvNtscRate = 29.97;
const double kDvPalRate = 25.0;
} // namespace

// ----------------------------------------------------------------------------------------------------------
// Audio writer.

CAudioWriterSetting::CAudioWriterSetting() = default;

CAudioWriterSetting::~CAudioWriterSetting() = default;

int CAudioWriterSetting::operator=(const CAudioWriterSetting& other)
{
    CPersistObject::operator=(other);
    mSplitterType = other.mSplitterType;
    mAudioType = other.mAudioType;
    mFilePath = other.mFilePath;
    mSampleRate = other.mSampleRate;
    mChannelCount = other.mChannelCount;
    mBitsPerSample = other.mBitsPerSample;
    mAudioBitrate = other.mAudioBitrate;
    return 0;
}

// The bits per sample are stored before the channel count.
void CAudioWriterSetting::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(mSplitterType);
    storage.Save(mAudioType);
    storage.Save(static_cast<const char*>(mFilePath));
    storage.Save(mSampleRate);
    storage.Save(mBitsPerSample);
    storage.Save(mChannelCount);
    storage.Save(mAudioBitrate);
}

void CAudioWriterSetting::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    storage.Load(mSplitterType);
    storage.Load(mAudioType);
    UPersistUtils::Load(storage, mFilePath);
    storage.Load(mSampleRate);
    storage.Load(mBitsPerSample);
    storage.Load(mChannelCount);
    storage.Load(mAudioBitrate);
}

CString CAudioWriterSetting::GetFileExtension() const
{
    static const SContainerExtension kExtensions[] = {{SplitterTypeAvi, "avi"},
                                                      {SplitterTypeMpeg1, "mp3"},
                                                      {SplitterTypeWindowsMedia, "wma"},
                                                      {SplitterTypeWav, "wav"},
                                                      {SplitterTypeQuickTime, "mov"}};
    return ContainerExtension(kExtensions, mSplitterType, "");
}

IMPLEMENT_MODEL_ANY_VALUE(CAudioWriterSetting, SplitterType, LONG)
IMPLEMENT_MODEL_SETTER(CAudioWriterSetting, SplitterType, LONG, mSplitterType,
                       NotifyAudioWriterSettingSplitterType)
IMPLEMENT_MODEL_PROPERTY(CAudioWriterSetting, AudioType, LONG, mAudioType, NotifyAudioWriterSettingAudioType)
IMPLEMENT_MODEL_TEXT_PROPERTY(CAudioWriterSetting, FilePath, mFilePath, NotifyAudioWriterSettingFilePath)
IMPLEMENT_MODEL_PROPERTY(CAudioWriterSetting, SampleRate, ULONG, mSampleRate,
                         NotifyAudioWriterSettingSampleRate)
IMPLEMENT_MODEL_PROPERTY(CAudioWriterSetting, ChannelCount, USHORT, mChannelCount,
                         NotifyAudioWriterSettingChannelCount)
IMPLEMENT_MODEL_PROPERTY(CAudioWriterSetting, BitsPerSample, USHORT, mBitsPerSample,
                         NotifyAudioWriterSettingBitsPerSample)
IMPLEMENT_MODEL_PROPERTY(CAudioWriterSetting, AudioBitrate, ULONG, mAudioBitrate,
                         NotifyAudioWriterSettingAudioBitrate)

void CAudioWriterSetting::SideEffectSplitterTypeChanged()
{
    SetAudioTypeFromContainer();
}

void CAudioWriterSetting::SetAudioTypeFromContainer()
{
    switch (mSplitterType)
    {
        case SplitterTypeMpeg1:
            SetAudioType(AudioTypeMp3);
            break;
        case SplitterTypeWindowsMedia:
            SetAudioType(AudioTypeWindowsMedia);
            break;
        case SplitterTypeWav:
            SetAudioType(AudioTypePcm);
            break;
        default:
            break;
    }
}

void CAudioWriterSetting::ReplacePathExtension()
{
    const int slash = mFilePath.ReverseFind('/');
    const CString name = mFilePath.Mid(slash + 1);
    if (name.IsEmpty())
        return;
    const int dot = name.ReverseFind('.');
    const CString stem = dot > 0 ? mFilePath.Left(slash + 1 + dot) : mFilePath;
    const CString extension = GetFileExtension();
    SetFilePath(extension.IsEmpty() ? stem : stem + "." + extension);
}

CString CAudioWriterSetting::FolderPath(const char* path)
{
    CString folder = UModelProperty::Text(path);
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/')
        folder += '/';
    return folder;
}

bool CAudioWriterSetting::AddConversionFile(CPersistList& files, CConversionMediaFile* file)
{
    if (!UModelList::CanAdd(files, file))
        return false;
    file->SetExtension(GetFileExtension());
    return UModelList::Add(files, file);
}

void CAudioWriterSetting::SetFileExtensions(CPersistList& files)
{
    const CString extension = GetFileExtension();
    for (int i = 0; i < files.GetItemCount(); ++i)
        if (auto* file = static_cast<CConversionMediaFile*>(
                UModelList::GetAt(files, i, PersistTypeConversionMediaFile)))
            file->SetExtension(extension);
}

// ----------------------------------------------------------------------------------------------------------
// Audio capture.

CAudioCaptureSetting::CAudioCaptureSetting() = default;

CAudioCaptureSetting::~CAudioCaptureSetting() = default;

int CAudioCaptureSetting::operator=(const CAudioCaptureSetting& other)
{
    CAudioWriterSetting::operator=(other);
    mAudioSource = other.mAudioSource;
    mAudioConnector = other.mAudioConnector;
    mMuteInput = other.mMuteInput;
    return 0;
}

void CAudioCaptureSetting::SaveSelf(CPersistStorage& storage) const
{
    CAudioWriterSetting::SaveSelf(storage);
    storage.Save(static_cast<const char*>(mAudioSource));
    storage.Save(static_cast<const char*>(mAudioConnector));
    storage.Save(mMuteInput);
}

void CAudioCaptureSetting::LoadSelf(CPersistStorage& storage)
{
    CAudioWriterSetting::LoadSelf(storage);
    UPersistUtils::Load(storage, mAudioSource);
    UPersistUtils::Load(storage, mAudioConnector);
    storage.Load(mMuteInput);
}

void CAudioCaptureSetting::SideEffectSplitterTypeChanged()
{
    SetAudioTypeFromContainer();
    ReplacePathExtension();
}

IMPLEMENT_MODEL_TEXT_PROPERTY(CAudioCaptureSetting, AudioSource, mAudioSource,
                              NotifyAudioCaptureSettingAudioSource)
IMPLEMENT_MODEL_TEXT_PROPERTY(CAudioCaptureSetting, AudioConnector, mAudioConnector,
                              NotifyAudioCaptureSettingAudioConnector)
IMPLEMENT_MODEL_PROPERTY(CAudioCaptureSetting, MuteInput, bool, mMuteInput,
                         NotifyAudioCaptureSettingMuteInput)

// ----------------------------------------------------------------------------------------------------------
// Audio converter.

CAudioConverterSetting::CAudioConverterSetting() = default;

CAudioConverterSetting::~CAudioConverterSetting() = default;

int CAudioConverterSetting::operator=(const CAudioConverterSetting& other)
{
    CAudioWriterSetting::operator=(other);
    if (this != &other)
        mFiles = other.mFiles;
    return 0;
}

void CAudioConverterSetting::SaveSelf(CPersistStorage& storage) const
{
    CAudioWriterSetting::SaveSelf(storage);
    mFiles.Save(storage);
}

void CAudioConverterSetting::LoadSelf(CPersistStorage& storage)
{
    CAudioWriterSetting::LoadSelf(storage);
    mFiles.Load(storage);
    UModelList::KeepOnly(mFiles, PersistTypeConversionMediaFile);
}

CString CAudioConverterSetting::ValidateFilePath(const char* path)
{
    return FolderPath(path);
}

void CAudioConverterSetting::SideEffectSplitterTypeChanged()
{
    SetAudioTypeFromContainer();
    SetFileExtensions(mFiles);
}

bool CAudioConverterSetting::AddFile(CConversionMediaFile* file)
{
    return AddConversionFile(mFiles, file);
}

void CAudioConverterSetting::RemoveFile(CConversionMediaFile* file)
{
    mFiles.Remove(file);
}

CConversionMediaFile* CAudioConverterSetting::GetFile(int index) const
{
    return static_cast<CConversionMediaFile*>(
        UModelList::GetAt(mFiles, index, PersistTypeConversionMediaFile));
}

// ----------------------------------------------------------------------------------------------------------
// Video writer.

CVideoWriterSetting::CVideoWriterSetting()
{
    mSplitterType = SplitterTypeAvi;
}

CVideoWriterSetting::~CVideoWriterSetting() = default;

int CVideoWriterSetting::operator=(const CVideoWriterSetting& other)
{
    CAudioWriterSetting::operator=(other);
    mUseOriginal = other.mUseOriginal;
    mVideoType = other.mVideoType;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mFrameRate = other.mFrameRate;
    mProfile = other.mProfile;
    mVideoSetting = other.mVideoSetting;
    mAudioSetting = other.mAudioSetting;
    return 0;
}

// The video type is stored before use original.
void CVideoWriterSetting::SaveSelf(CPersistStorage& storage) const
{
    CAudioWriterSetting::SaveSelf(storage);
    storage.Save(mVideoType);
    storage.Save(mUseOriginal);
    storage.Save(mWidth);
    storage.Save(mHeight);
    storage.Save(mFrameRate);
    storage.Save(static_cast<const char*>(mProfile));
}

void CVideoWriterSetting::LoadSelf(CPersistStorage& storage)
{
    CAudioWriterSetting::LoadSelf(storage);
    storage.Load(mVideoType);
    storage.Load(mUseOriginal);
    storage.Load(mWidth);
    storage.Load(mHeight);
    storage.Load(mFrameRate);
    UPersistUtils::Load(storage, mProfile);
}

CString CVideoWriterSetting::GetFileExtension() const
{
    static const SContainerExtension kExtensions[] = {{SplitterTypeAvi, "avi"},
                                                      {SplitterTypeWindowsMedia, "wmv"}};
    return ContainerExtension(kExtensions, mSplitterType, "");
}

void CVideoWriterSetting::SideEffectSplitterTypeChanged()
{
    ReplacePathExtension();
}

USHORT CVideoWriterSetting::SizeRule(USHORT size)
{
    if (size < kSmallest)
        return kSmallest;
    if (size > kLargest)
        return kLargest;
    return static_cast<USHORT>((size + 3) / 4 * 4);
}

bool CVideoWriterSetting::ValidateUseOriginal(bool useOriginal)
{
    return useOriginal && mVideoType != VideoTypeDv;
}

IMPLEMENT_MODEL_NO_SIDE_EFFECT(CVideoWriterSetting, UseOriginal)
IMPLEMENT_MODEL_SETTER(CVideoWriterSetting, UseOriginal, bool, mUseOriginal,
                       NotifyVideoWriterSettingUseOriginal)
IMPLEMENT_MODEL_ANY_VALUE(CVideoWriterSetting, VideoType, LONG)
IMPLEMENT_MODEL_SETTER(CVideoWriterSetting, VideoType, LONG, mVideoType, NotifyVideoWriterSettingVideoType)

// DV is 720 wide, 480 lines at 29.97 frames per second or 576 at 25.
void CVideoWriterSetting::SideEffectVideoTypeChanged()
{
    if (mVideoType != VideoTypeDv)
        return;
    SetWidth(720);
    if (mUseOriginal)
    {
        SetUseOriginal(false);
        SetHeight(480);
        SetFrameRate(kDvNtscRate);
    }
    else if (mFrameRate == kDvNtscRate)
        SetHeight(480);
    else if (mFrameRate == kDvPalRate)
        SetHeight(576);
    else
    {
        SetFrameRate(kDvNtscRate);
        SetHeight(480);
    }
}

USHORT CVideoWriterSetting::ValidateWidth(USHORT width)
{
    return SizeRule(width);
}

IMPLEMENT_MODEL_NO_SIDE_EFFECT(CVideoWriterSetting, Width)
IMPLEMENT_MODEL_SETTER(CVideoWriterSetting, Width, USHORT, mWidth, NotifyVideoWriterSettingWidth)

USHORT CVideoWriterSetting::ValidateHeight(USHORT height)
{
    return SizeRule(height);
}

IMPLEMENT_MODEL_NO_SIDE_EFFECT(CVideoWriterSetting, Height)
IMPLEMENT_MODEL_SETTER(CVideoWriterSetting, Height, USHORT, mHeight, NotifyVideoWriterSettingHeight)

double CVideoWriterSetting::ValidateFrameRate(double frameRate)
{
    return UModelProperty::RateOrZero(frameRate);
}

IMPLEMENT_MODEL_NO_SIDE_EFFECT(CVideoWriterSetting, FrameRate)
IMPLEMENT_MODEL_SETTER(CVideoWriterSetting, FrameRate, double, mFrameRate, NotifyVideoWriterSettingFrameRate)
IMPLEMENT_MODEL_TEXT_PROPERTY(CVideoWriterSetting, Profile, mProfile, NotifyVideoWriterSettingProfile)

void CVideoWriterSetting::SetVideoSetting(const unsigned char* data, ULONG size)
{
    mVideoSetting.Clean();
    if (data != nullptr && size > 0)
        mVideoSetting.Append(data, size);
}

const unsigned char* CVideoWriterSetting::GetVideoSetting(ULONG& size) const
{
    size = mVideoSetting.GetSize();
    return mVideoSetting.GetBuffer();
}

void CVideoWriterSetting::SetAudioSetting(const unsigned char* data, ULONG size)
{
    mAudioSetting.Clean();
    if (data != nullptr && size > 0)
        mAudioSetting.Append(data, size);
}

const unsigned char* CVideoWriterSetting::GetAudioSetting(ULONG& size) const
{
    size = mAudioSetting.GetSize();
    return mAudioSetting.GetBuffer();
}

// ----------------------------------------------------------------------------------------------------------
// Video capture.

CVideoCaptureSetting::CVideoCaptureSetting() = default;

CVideoCaptureSetting::~CVideoCaptureSetting() = default;

int CVideoCaptureSetting::operator=(const CVideoCaptureSetting& other)
{
    CVideoWriterSetting::operator=(other);
    mVideoSource = other.mVideoSource;
    mAudioSource = other.mAudioSource;
    mAudioConnector = other.mAudioConnector;
    return 0;
}

void CVideoCaptureSetting::SaveSelf(CPersistStorage& storage) const
{
    CVideoWriterSetting::SaveSelf(storage);
    storage.Save(static_cast<const char*>(mVideoSource));
    storage.Save(static_cast<const char*>(mAudioSource));
    storage.Save(static_cast<const char*>(mAudioConnector));
}

void CVideoCaptureSetting::LoadSelf(CPersistStorage& storage)
{
    CVideoWriterSetting::LoadSelf(storage);
    UPersistUtils::Load(storage, mVideoSource);
    UPersistUtils::Load(storage, mAudioSource);
    UPersistUtils::Load(storage, mAudioConnector);
}

IMPLEMENT_MODEL_TEXT_PROPERTY(CVideoCaptureSetting, VideoSource, mVideoSource,
                              NotifyVideoCaptureSettingVideoSource)
IMPLEMENT_MODEL_TEXT_PROPERTY(CVideoCaptureSetting, AudioSource, mAudioSource,
                              NotifyVideoCaptureSettingAudioSource)
IMPLEMENT_MODEL_TEXT_PROPERTY(CVideoCaptureSetting, AudioConnector, mAudioConnector,
                              NotifyVideoCaptureSettingAudioConnector)

// ----------------------------------------------------------------------------------------------------------
// Video converter.

CVideoConverterSetting::CVideoConverterSetting() = default;

CVideoConverterSetting::~CVideoConverterSetting() = default;

int CVideoConverterSetting::operator=(const CVideoConverterSetting& other)
{
    CVideoWriterSetting::operator=(other);
    mInputFile = other.mInputFile;
    return 0;
}

void CVideoConverterSetting::SaveSelf(CPersistStorage& storage) const
{
    CVideoWriterSetting::SaveSelf(storage);
    mInputFile.Save(storage);
}

void CVideoConverterSetting::LoadSelf(CPersistStorage& storage)
{
    CVideoWriterSetting::LoadSelf(storage);
    mInputFile.Load(storage);
}

// ----------------------------------------------------------------------------------------------------------
// Batch video converter.

CBatchVideoConverterSetting::CBatchVideoConverterSetting() = default;

CBatchVideoConverterSetting::~CBatchVideoConverterSetting() = default;

int CBatchVideoConverterSetting::operator=(const CBatchVideoConverterSetting& other)
{
    CVideoWriterSetting::operator=(other);
    if (this != &other)
        mFiles = other.mFiles;
    return 0;
}

int CBatchVideoConverterSetting::operator=(const CVideoWriterSetting& other)
{
    return CVideoWriterSetting::operator=(other);
}

void CBatchVideoConverterSetting::SaveSelf(CPersistStorage& storage) const
{
    CVideoWriterSetting::SaveSelf(storage);
    mFiles.Save(storage);
}

void CBatchVideoConverterSetting::LoadSelf(CPersistStorage& storage)
{
    CVideoWriterSetting::LoadSelf(storage);
    mFiles.Load(storage);
    UModelList::KeepOnly(mFiles, PersistTypeConversionVideoFile);
}

CString CBatchVideoConverterSetting::ValidateFilePath(const char* path)
{
    return FolderPath(path);
}

void CBatchVideoConverterSetting::SideEffectSplitterTypeChanged()
{
    ReplacePathExtension();
    SetFileExtensions(mFiles);
}

bool CBatchVideoConverterSetting::AddFile(CConversionVideoFile* file)
{
    return AddConversionFile(mFiles, file);
}

void CBatchVideoConverterSetting::RemoveFile(CConversionVideoFile* file)
{
    mFiles.Remove(file);
}

CConversionVideoFile* CBatchVideoConverterSetting::GetFile(int index) const
{
    return static_cast<CConversionVideoFile*>(
        UModelList::GetAt(mFiles, index, PersistTypeConversionVideoFile));
}
