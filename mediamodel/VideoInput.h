#pragma once

// A video input: an audio input with the facts of its video. Its duration is the audio input's, set here
// with a notification of its own; it is stored twice.

#include "mediamodel/AudioInput.h"
#include "mediamodel/VideoInfo.h"

class MEDIAMODEL_API CVideoInput : public CAudioInput
{
    DECLARE_MODEL_CLASS(CVideoInput)

public:
    CVideoInput();
    CVideoInput(const CVideoInput& other) = default;
    ~CVideoInput() override;
    int operator=(const CVideoInput& other);

    void Clean() override;
    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    double ValidateDuration(double duration) override;
    void SideEffectDurationChanged() override;

    // The same duration as the audio input's SetDuration, notified as NotifyVideoInputDuration.
    bool SetDuration(double duration);
    double GetDuration() const { return mDuration; }
    CVideoInfo& GetVideoInfo() { return mVideoInfo; }
    const CVideoInfo& GetVideoInfo() const { return mVideoInfo; }

protected:
    CVideoInfo mVideoInfo;
};
