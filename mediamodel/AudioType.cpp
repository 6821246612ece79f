#include "mediamodel/AudioType.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"

IMPLEMENT_MODEL_CLASS(CAudioType, CMediaInfo, PersistTypeAudioType)

CAudioType::CAudioType()
{
    mSplitterType = SplitterTypeWav;
}

CAudioType::~CAudioType() = default;

int CAudioType::operator=(const CAudioType& other)
{
    CMediaInfo::operator=(other);
    mAudioCodec = other.mAudioCodec;
    mWmCodec = other.mWmCodec;
    return 0;
}

void CAudioType::Clean()
{
    CMediaInfo::Clean();
    mAudioCodec.Clean();
    mWmCodec.Clean();
}

void CAudioType::SaveSelf(CPersistStorage& storage) const
{
    CMediaInfo::SaveSelf(storage);
    mAudioCodec.Save(storage);
    mWmCodec.Save(storage);
}

void CAudioType::LoadSelf(CPersistStorage& storage)
{
    CMediaInfo::LoadSelf(storage);
    mAudioCodec.Load(storage);
    mWmCodec.Load(storage);
}
