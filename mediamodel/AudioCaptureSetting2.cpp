#include "mediamodel/AudioCaptureSetting2.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"

IMPLEMENT_MODEL_CLASS(CAudioCaptureSetting2, CAudioWriter, PersistTypeAudioCaptureSetting2)

CAudioCaptureSetting2::CAudioCaptureSetting2()
{
    mOutputType.SetSplitterType(SplitterTypeMpeg1);
}

CAudioCaptureSetting2::~CAudioCaptureSetting2() = default;

int CAudioCaptureSetting2::operator=(const CAudioCaptureSetting2& other)
{
    CAudioWriter::operator=(other);
    mAudioSource = other.mAudioSource;
    return 0;
}

void CAudioCaptureSetting2::SaveSelf(CPersistStorage& storage) const
{
    CAudioWriter::SaveSelf(storage);
    mAudioSource.Save(storage);
}

void CAudioCaptureSetting2::LoadSelf(CPersistStorage& storage)
{
    CAudioWriter::LoadSelf(storage);
    mAudioSource.Load(storage);
}
