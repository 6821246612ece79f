#include "mediamodel/AudioInfo.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CAudioInfo, CPersistObject, PersistTypeAudioInfo)

CAudioInfo::CAudioInfo() = default;

CAudioInfo::~CAudioInfo() = default;

int CAudioInfo::operator=(const CAudioInfo& other)
{
    CPersistObject::operator=(other);
    mAudioType = other.mAudioType;
    mSampleRate = other.mSampleRate;
    mChannelCount = other.mChannelCount;
    mBitsPerSample = other.mBitsPerSample;
    return 0;
}

void CAudioInfo::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(mAudioType);
    storage.Save(mSampleRate);
    storage.Save(mChannelCount);
    storage.Save(mBitsPerSample);
}

void CAudioInfo::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    storage.Load(mAudioType);
    storage.Load(mSampleRate);
    storage.Load(mChannelCount);
    storage.Load(mBitsPerSample);
}

IMPLEMENT_MODEL_PROPERTY(CAudioInfo, AudioType, LONG, mAudioType, NotifyAudioInfoAudioType)
IMPLEMENT_MODEL_PROPERTY(CAudioInfo, SampleRate, ULONG, mSampleRate, NotifyAudioInfoSampleRate)
IMPLEMENT_MODEL_PROPERTY(CAudioInfo, ChannelCount, USHORT, mChannelCount, NotifyAudioInfoChannelCount)
IMPLEMENT_MODEL_PROPERTY(CAudioInfo, BitsPerSample, USHORT, mBitsPerSample, NotifyAudioInfoBitsPerSample)
