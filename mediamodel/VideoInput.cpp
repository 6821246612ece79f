#include "mediamodel/VideoInput.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CVideoInput, CAudioInput, PersistTypeVideoInput)

CVideoInput::CVideoInput() = default;

CVideoInput::~CVideoInput() = default;

int CVideoInput::operator=(const CVideoInput& other)
{
    CAudioInput::operator=(other);
    mVideoInfo = other.mVideoInfo;
    return 0;
}

void CVideoInput::Clean()
{
    CAudioInput::Clean();
    mVideoInfo.Clean();
}

void CVideoInput::SaveSelf(CPersistStorage& storage) const
{
    CAudioInput::SaveSelf(storage);
    storage.Save(mDuration);
    mVideoInfo.Save(storage);
}

// Both stored durations go to the one field.
void CVideoInput::LoadSelf(CPersistStorage& storage)
{
    CAudioInput::LoadSelf(storage);
    storage.Load(mDuration);
    mVideoInfo.Load(storage);
}

// Both like the audio input's, for the setter of this class.
IMPLEMENT_MODEL_ANY_VALUE(CVideoInput, Duration, double)
IMPLEMENT_MODEL_NO_SIDE_EFFECT(CVideoInput, Duration)
IMPLEMENT_MODEL_SETTER(CVideoInput, Duration, double, mDuration, NotifyVideoInputDuration)
