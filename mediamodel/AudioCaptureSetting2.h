#pragma once

// An audio capture job: the output type (MP3 at first), the output file and the sound source.

#include "mediamodel/AudioSource.h"
#include "mediamodel/AudioWriter.h"

class MEDIAMODEL_API CAudioCaptureSetting2 : public CAudioWriter
{
    DECLARE_MODEL_CLASS(CAudioCaptureSetting2)

public:
    CAudioCaptureSetting2();
    CAudioCaptureSetting2(const CAudioCaptureSetting2& other) = default;
    ~CAudioCaptureSetting2() override;
    int operator=(const CAudioCaptureSetting2& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    CAudioSource& GetAudioSource() { return mAudioSource; }
    const CAudioSource& GetAudioSource() const { return mAudioSource; }

protected:
    CAudioSource mAudioSource;
};
