#pragma once

// Keeps an audio codec within what its compressor can do: a changed audio type, sample rate, channel
// count or bit depth moves the values after it in that order into the compressor's supported set.

#include "mediapanels/Export.h"

#include "corekit/Listener.h"

class CAudioCodec;
class CAudioCompressor;

class MEDIAPANELS_API CAudioCodecMonitor : public CListener
{
public:
    CAudioCodecMonitor() = default;
    CAudioCodecMonitor(const CAudioCodecMonitor&) = default;
    CAudioCodecMonitor& operator=(const CAudioCodecMonitor&) = default;
    ~CAudioCodecMonitor() override = default;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // Rebinds (nothing for the same codec), then runs the whole chain.
    virtual void SetAudioCodec(CAudioCodec* codec);
    virtual void SideEffectAudioTypeChanged();
    virtual void SideEffectSampleRateChanged();
    virtual void SideEffectChannelCountChanged();
    virtual void SideEffectBitsPerSampleChanged();

    CAudioCodec* GetAudioCodec() const { return mAudioCodec; }
    // The compressor of the codec's audio type; null without a media system or such a compressor.
    CAudioCompressor* GetCompressor() const;

protected:
    CAudioCodec* mAudioCodec = nullptr;
};
