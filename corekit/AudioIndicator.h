#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

// Measures the level of a block of interleaved PCM audio.
class COREKIT_API CAudioIndicator
{
public:
    CAudioIndicator() = default;
    virtual ~CAudioIndicator() = default;

    void SetSampleRate(ULONG sampleRate) { mSampleRate = sampleRate; }
    void SetChannelCount(unsigned char channelCount) { mChannelCount = channelCount; }
    void SetBitsPerSample(unsigned char bits);

    ULONG GetSampleRate() const { return mSampleRate; }
    unsigned char GetChannelCount() const { return mChannelCount; }
    unsigned char GetBitsPerSample() const { return mBitsPerSample; }
    unsigned char GetBytesPerSample() const { return mBytesPerSample; }

    // The mean magnitude, scaled to 16 bits, of every channel's sample in every 128th frame.
    unsigned short Process(unsigned char* data, ULONG length);
    // The magnitude of one sample scaled to 16 bits; 0 for sample sizes other than 1 and 2 bytes.
    unsigned short GetSampleValue(unsigned char* sample);

private:
    ULONG mSampleRate = 22050;
    unsigned char mChannelCount = 2;
    unsigned char mBitsPerSample = 16;
    unsigned char mBytesPerSample = 2;
    [[maybe_unused]] LONG mReserved[5] = {0, 0, 0, 0, 0};
};
