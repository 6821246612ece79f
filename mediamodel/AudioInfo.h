#pragma once

// Facts of an audio stream.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CAudioInfo : public CPersistObject
{
    DECLARE_MODEL_CLASS(CAudioInfo)

public:
    CAudioInfo();
    CAudioInfo(const CAudioInfo& other) = default;
    ~CAudioInfo() override;
    int operator=(const CAudioInfo& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // An EAudioType.
    MODEL_PROPERTY(AudioType, LONG, mAudioType)
    // Hz.
    MODEL_PROPERTY(SampleRate, ULONG, mSampleRate)
    MODEL_PROPERTY(ChannelCount, USHORT, mChannelCount)
    MODEL_PROPERTY(BitsPerSample, USHORT, mBitsPerSample)

protected:
    LONG mAudioType = 0;
    ULONG mSampleRate = 0;
    USHORT mChannelCount = 0;
    USHORT mBitsPerSample = 0;
};
