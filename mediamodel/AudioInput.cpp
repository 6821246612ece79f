#include "mediamodel/AudioInput.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CAudioInput, CMediaInfo, PersistTypeAudioInput)

CAudioInput::CAudioInput() = default;

CAudioInput::~CAudioInput() = default;

int CAudioInput::operator=(const CAudioInput& other)
{
    CMediaInfo::operator=(other);
    mAudioInfo = other.mAudioInfo;
    mDuration = other.mDuration;
    return 0;
}

void CAudioInput::Clean()
{
    CMediaInfo::Clean();
    mAudioInfo.Clean();
}

void CAudioInput::SaveSelf(CPersistStorage& storage) const
{
    CMediaInfo::SaveSelf(storage);
    storage.Save(mDuration);
    mAudioInfo.Save(storage);
}

void CAudioInput::LoadSelf(CPersistStorage& storage)
{
    CMediaInfo::LoadSelf(storage);
    storage.Load(mDuration);
    mAudioInfo.Load(storage);
}

IMPLEMENT_MODEL_PROPERTY(CAudioInput, Duration, double, mDuration, NotifyAudioInputDuration)
