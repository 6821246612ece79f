#include "mediamodel/MediaFile.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"
#include "uikit/PersistUtils.h"
#include "winkit/FileUtils.h"

IMPLEMENT_MODEL_CLASS(CMediaFile, CPersistObject, PersistTypeMediaFile)
IMPLEMENT_MODEL_CLASS(CConversionMediaFile, CMediaFile, PersistTypeConversionMediaFile)
IMPLEMENT_MODEL_CLASS(CConversionVideoFile, CConversionMediaFile, PersistTypeConversionVideoFile)

CMediaFile::CMediaFile() = default;

CMediaFile::~CMediaFile() = default;

int CMediaFile::operator=(const CMediaFile& other)
{
    CPersistObject::operator=(other);
    mFilePath = other.mFilePath;
    mSplitterType = other.mSplitterType;
    mVideoType = other.mVideoType;
    mAudioType = other.mAudioType;
    mDuration = other.mDuration;
    mSampleRate = other.mSampleRate;
    mBitsPerSample = other.mBitsPerSample;
    mChannelCount = other.mChannelCount;
    return 0;
}

// The channel count is stored before the bits per sample.
void CMediaFile::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(static_cast<const char*>(mFilePath));
    storage.Save(mSplitterType);
    storage.Save(mVideoType);
    storage.Save(mAudioType);
    storage.Save(mDuration);
    storage.Save(mSampleRate);
    storage.Save(mChannelCount);
    storage.Save(mBitsPerSample);
}

void CMediaFile::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    UPersistUtils::Load(storage, mFilePath);
    storage.Load(mSplitterType);
    storage.Load(mVideoType);
    storage.Load(mAudioType);
    storage.Load(mDuration);
    storage.Load(mSampleRate);
    storage.Load(mChannelCount);
    storage.Load(mBitsPerSample);
}

IMPLEMENT_MODEL_TEXT_PROPERTY(CMediaFile, FilePath, mFilePath, NotifyMediaFileFilePath)
IMPLEMENT_MODEL_PROPERTY(CMediaFile, SplitterType, LONG, mSplitterType, NotifyMediaFileSplitterType)
IMPLEMENT_MODEL_PROPERTY(CMediaFile, VideoType, LONG, mVideoType, NotifyMediaFileVideoType)
IMPLEMENT_MODEL_PROPERTY(CMediaFile, AudioType, LONG, mAudioType, NotifyMediaFileAudioType)
IMPLEMENT_MODEL_PROPERTY(CMediaFile, Duration, double, mDuration, NotifyMediaFileDuration)
IMPLEMENT_MODEL_PROPERTY(CMediaFile, SampleRate, ULONG, mSampleRate, NotifyMediaFileSampleRate)
IMPLEMENT_MODEL_PROPERTY(CMediaFile, BitsPerSample, USHORT, mBitsPerSample, NotifyMediaFileBitsPerSample)
IMPLEMENT_MODEL_PROPERTY(CMediaFile, ChannelCount, USHORT, mChannelCount, NotifyMediaFileChannelCount)

CString CMediaFile::GetFileNameOnly() const
{
    return UFileUtils::GetFileNameOnly(mFilePath);
}

CConversionMediaFile::CConversionMediaFile() = default;

CConversionMediaFile::~CConversionMediaFile() = default;

int CConversionMediaFile::operator=(const CConversionMediaFile& other)
{
    CMediaFile::operator=(other);
    mExtension = other.mExtension;
    mTargetFile = other.mTargetFile;
    return 0;
}

void CConversionMediaFile::SaveSelf(CPersistStorage& storage) const
{
    CMediaFile::SaveSelf(storage);
    storage.Save(static_cast<const char*>(mExtension));
    storage.Save(static_cast<const char*>(mTargetFile));
}

void CConversionMediaFile::LoadSelf(CPersistStorage& storage)
{
    CMediaFile::LoadSelf(storage);
    UPersistUtils::Load(storage, mExtension);
    UPersistUtils::Load(storage, mTargetFile);
}

void CConversionMediaFile::SideEffectFilePathChanged()
{
    CMediaFile::SideEffectFilePathChanged();
    ResetTargetFileName();
}

IMPLEMENT_MODEL_ANY_TEXT(CConversionMediaFile, Extension)
IMPLEMENT_MODEL_TEXT_SETTER(CConversionMediaFile, Extension, mExtension, NotifyConversionMediaFileExtension)
IMPLEMENT_MODEL_TEXT_PROPERTY(CConversionMediaFile, TargetFile, mTargetFile,
                              NotifyConversionMediaFileTargetFile)

void CConversionMediaFile::SideEffectExtensionChanged()
{
    ResetTargetFileName();
}

void CConversionMediaFile::ResetTargetFileName()
{
    CString name = UFileUtils::GetFileNameOnly(mTargetFile);
    if (name.IsEmpty())
        name = UFileUtils::GetFileNameOnly(mFilePath);
    const int dot = name.Find('.');
    if (dot >= 0)
        name = name.Left(dot);
    SetTargetFile(mExtension.IsEmpty() ? name : name + "." + mExtension);
}

CConversionVideoFile::CConversionVideoFile() = default;

CConversionVideoFile::~CConversionVideoFile() = default;

int CConversionVideoFile::operator=(const CConversionVideoFile& other)
{
    CConversionMediaFile::operator=(other);
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mFrameRate = other.mFrameRate;
    mOriginalAspectRatio = other.mOriginalAspectRatio;
    mInputAspectRatio = other.mInputAspectRatio;
    mOutputAspectRatio = other.mOutputAspectRatio;
    return 0;
}

void CConversionVideoFile::SaveSelf(CPersistStorage& storage) const
{
    CConversionMediaFile::SaveSelf(storage);
    storage.Save(mWidth);
    storage.Save(mHeight);
    storage.Save(mFrameRate);
    storage.Save(mOriginalAspectRatio);
    storage.Save(mInputAspectRatio);
    storage.Save(mOutputAspectRatio);
}

void CConversionVideoFile::LoadSelf(CPersistStorage& storage)
{
    CConversionMediaFile::LoadSelf(storage);
    storage.Load(mWidth);
    storage.Load(mHeight);
    storage.Load(mFrameRate);
    storage.Load(mOriginalAspectRatio);
    storage.Load(mInputAspectRatio);
    storage.Load(mOutputAspectRatio);
}

IMPLEMENT_MODEL_PROPERTY(CConversionVideoFile, Width, USHORT, mWidth, NotifyConversionVideoFileWidth)
IMPLEMENT_MODEL_PROPERTY(CConversionVideoFile, Height, USHORT, mHeight, NotifyConversionVideoFileHeight)
IMPLEMENT_MODEL_NO_SIDE_EFFECT(CConversionVideoFile, FrameRate)
IMPLEMENT_MODEL_SETTER(CConversionVideoFile, FrameRate, double, mFrameRate,
                       NotifyConversionVideoFileFrameRate)
IMPLEMENT_MODEL_PROPERTY(CConversionVideoFile, OriginalAspectRatio, double, mOriginalAspectRatio,
                         NotifyConversionVideoFileOriginalAspectRatio)
IMPLEMENT_MODEL_PROPERTY(CConversionVideoFile, InputAspectRatio, double, mInputAspectRatio,
                         NotifyConversionVideoFileInputAspectRatio)
IMPLEMENT_MODEL_PROPERTY(CConversionVideoFile, OutputAspectRatio, double, mOutputAspectRatio,
                         NotifyConversionVideoFileOutputAspectRatio)

double CConversionVideoFile::ValidateFrameRate(double frameRate)
{
    return UModelProperty::RateOrZero(frameRate);
}
