#pragma once

// An audio input: container, duration and audio facts.

#include "mediamodel/AudioInfo.h"
#include "mediamodel/MediaInfo.h"

class MEDIAMODEL_API CAudioInput : public CMediaInfo
{
    DECLARE_MODEL_CLASS(CAudioInput)

public:
    CAudioInput();
    CAudioInput(const CAudioInput& other) = default;
    ~CAudioInput() override;
    int operator=(const CAudioInput& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // Seconds.
    MODEL_PROPERTY(Duration, double, mDuration)
    CAudioInfo& GetAudioInfo() { return mAudioInfo; }
    const CAudioInfo& GetAudioInfo() const { return mAudioInfo; }

protected:
    CAudioInfo mAudioInfo;
    double mDuration = 0.0;
};
