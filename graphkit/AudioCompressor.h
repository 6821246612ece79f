#pragma once

// An installed audio compressor as the media system registry lists it, with the formats it can make
// (rate, channels, bits and bit rate), and the questions the audio panels ask of them.

#include "graphkit/Export.h"

#include "corekit/PointerList.h"
#include "ui/afx/String.h"

class GRAPHKIT_API CAudioCompressorSetting
{
public:
    virtual ~CAudioCompressorSetting() = default;

    void SetSampleRate(ULONG rate) { mSampleRate = rate; }
    ULONG GetSampleRate() const { return mSampleRate; }
    void SetChannelCount(unsigned short channels) { mChannelCount = channels; }
    unsigned short GetChannelCount() const { return mChannelCount; }
    void SetBitsPerSample(unsigned short bits) { mBitsPerSample = bits; }
    unsigned short GetBitsPerSample() const { return mBitsPerSample; }
    // Bits per second.
    void SetBitrate(ULONG bitrate) { mBitrate = bitrate; }
    ULONG GetBitrate() const { return mBitrate; }

private:
    ULONG mSampleRate = 22050;
    unsigned short mChannelCount = 2;
    unsigned short mBitsPerSample = 16;
    ULONG mBitrate = 0;
};

class GRAPHKIT_API CAudioCompressor
{
public:
    CAudioCompressor();
    // Deletes its settings.
    virtual ~CAudioCompressor();
    // The settings are owned.
    CAudioCompressor(const CAudioCompressor&) = delete;
    CAudioCompressor& operator=(const CAudioCompressor&) = delete;

    void SetName(const char* name) { mName = name; }
    CString& GetName() { return mName; }
    void SetInternalName(const char* name) { mInternalName = name; }
    CString& GetInternalName() { return mInternalName; }

    // Kept by bit rate, then sample rate, ascending; equal settings in the order they came. The
    // compressor owns the settings added.
    void AddSetting(CAudioCompressorSetting* setting) { mSettings.Add(setting); }
    // Without deleting.
    void RemoveSetting(CAudioCompressorSetting* setting) { mSettings.Remove(setting); }
    int GetSettingCount() const { return mSettings.GetItemCount(); }
    CAudioCompressorSetting* GetSetting(int index) const
    {
        return static_cast<CAudioCompressorSetting*>(mSettings.GetAt(index));
    }

    // Some setting has exactly all the values given.
    bool HasSetting(ULONG rate) const;
    bool HasSetting(ULONG rate, unsigned short channels) const;
    bool HasSetting(ULONG rate, unsigned short channels, unsigned short bits) const;
    bool HasSetting(ULONG rate, unsigned short channels, unsigned short bits, ULONG bitrate) const;
    // Some setting has the rate times 0 to 11, up to 96 kHz.
    bool HasCompatibleSetting(ULONG rate) const;
    // Appends the settings of exactly that rate, channels and bits, in order; true when out is not empty.
    bool CollectSettings(ULONG rate, unsigned short channels, unsigned short bits, CPointerList& out) const;
    // Of those settings, the bit rate nearest the wanted one (the lower of two as near); 0 when none.
    ULONG GetClosestBirate(ULONG rate, unsigned short channels, unsigned short bits, ULONG wanted) const;
    // 0 without settings.
    ULONG GetHighestSampleRate() const;

private:
    CPointerList mSettings; // of owned CAudioCompressorSetting
    CString mName;
    CString mInternalName;
};
