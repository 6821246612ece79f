#pragma once

// The audio compressor and the format it writes: 44100 Hz, one channel, 16 bits. The codec keeps its own
// audio type beside the inherited one: SetAudioType and GetAudioType here work on the codec's, the audio
// info's on the inherited one, and both pass the one virtual validator and side effect.

#include "mediamodel/AudioInfo.h"

class MEDIAMODEL_API CAudioCodec : public CAudioInfo
{
    DECLARE_MODEL_CLASS(CAudioCodec)

public:
    CAudioCodec();
    CAudioCodec(const CAudioCodec& other) = default;
    ~CAudioCodec() override;
    int operator=(const CAudioCodec& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    LONG ValidateAudioType(LONG audioType) override;
    void SideEffectAudioTypeChanged() override;
    // The codec's own EAudioType (PCM at first).
    bool SetAudioType(LONG audioType);
    LONG GetAudioType() const { return mCodecAudioType; }
    // Bits per second.
    MODEL_PROPERTY(Bitrate, ULONG, mBitrate)
    // Copy the input's audio stream unchanged.
    MODEL_PROPERTY(AsIs, bool, mAsIs)
    // Keep the input's sample rate, channels and bits.
    MODEL_PROPERTY(KeepInfo, bool, mKeepInfo)

protected:
    LONG mCodecAudioType = 2;
    ULONG mBitrate = 1048576;
    bool mAsIs = false;
    bool mKeepInfo = false;
};
