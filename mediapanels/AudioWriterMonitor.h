#pragma once

// Keeps a flat audio writer setting within what its container and compressor can do: a changed container
// chooses the audio type, and each change moves the values after it (audio type, sample rate, channels,
// bits, bitrate) into the compressor's supported set.

#include "mediapanels/Export.h"

#include "corekit/Listener.h"

class CAudioCompressor;
class CAudioWriterSetting;

class MEDIAPANELS_API CAudioWriterMonitor : public CListener
{
public:
    CAudioWriterMonitor() = default;
    CAudioWriterMonitor(const CAudioWriterMonitor&) = default;
    CAudioWriterMonitor& operator=(const CAudioWriterMonitor&) = default;
    ~CAudioWriterMonitor() override = default;

    bool Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2) override;
    // Rebinds; no side effects run.
    virtual void SetSetting(CAudioWriterSetting* setting);
    virtual void SideEffectSplitterTypeChanged();
    virtual void SideEffectAudioTypeChanged();
    virtual void SideEffectSampleRateChanged();
    virtual void SideEffectChannelCountChanged();
    virtual void SideEffectBitsPerSampleChanged();

    CAudioWriterSetting* GetSetting() const { return mSetting; }
    // WAV: the "ACM Wrapper"; AVI and MP3: the compressor of the audio type; else (or without a media
    // system) null.
    CAudioCompressor* GetCompressor() const;

protected:
    // The container step's audio part, then the rest of the chain.
    void CorrectAudioType();

    CAudioWriterSetting* mSetting = nullptr;
};
