#include "mediamodel/AudioCodec.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CAudioCodec, CAudioInfo, PersistTypeAudioCodec)

CAudioCodec::CAudioCodec()
{
    mSampleRate = 44100;
    mChannelCount = 1;
    mBitsPerSample = 16;
}

CAudioCodec::~CAudioCodec() = default;

int CAudioCodec::operator=(const CAudioCodec& other)
{
    CAudioInfo::operator=(other);
    mCodecAudioType = other.mCodecAudioType;
    mBitrate = other.mBitrate;
    mAsIs = other.mAsIs;
    mKeepInfo = other.mKeepInfo;
    return 0;
}

void CAudioCodec::SaveSelf(CPersistStorage& storage) const
{
    CAudioInfo::SaveSelf(storage);
    storage.Save(mCodecAudioType);
    storage.Save(mBitrate);
    storage.Save(mAsIs);
    storage.Save(mKeepInfo);
}

void CAudioCodec::LoadSelf(CPersistStorage& storage)
{
    CAudioInfo::LoadSelf(storage);
    storage.Load(mCodecAudioType);
    storage.Load(mBitrate);
    storage.Load(mAsIs);
    storage.Load(mKeepInfo);
}

IMPLEMENT_MODEL_ANY_VALUE(CAudioCodec, AudioType, LONG)
IMPLEMENT_MODEL_NO_SIDE_EFFECT(CAudioCodec, AudioType)
IMPLEMENT_MODEL_SETTER(CAudioCodec, AudioType, LONG, mCodecAudioType, NotifyAudioCodecAudioType)
IMPLEMENT_MODEL_PROPERTY(CAudioCodec, Bitrate, ULONG, mBitrate, NotifyAudioCodecBitrate)
IMPLEMENT_MODEL_PROPERTY(CAudioCodec, AsIs, bool, mAsIs, NotifyAudioCodecAsIs)
IMPLEMENT_MODEL_PROPERTY(CAudioCodec, KeepInfo, bool, mKeepInfo, NotifyAudioCodecKeepInfo)
