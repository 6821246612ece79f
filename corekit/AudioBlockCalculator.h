#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

// Sample count of an audio block of a given duration.
class COREKIT_API CAudioBlockCalculator
{
public:
    CAudioBlockCalculator() = default;
    virtual ~CAudioBlockCalculator() = default;

    void SetFormat(ULONG sampleRate, ULONG channelCount);
    void SetDuration(double seconds);
    // Zeroes the three longs after the sample count (the tag included).
    void Reset();
    // Sample count = channels x sample rate x duration, fraction dropped; keeps the tag.
    void Calculate(LONG tag);

    ULONG GetSampleRate() const { return mSampleRate; }
    ULONG GetChannelCount() const { return mChannelCount; }
    double GetDuration() const { return mDuration; }
    LONG GetSampleCount() const { return mSampleCount; }
    LONG GetTag() const { return mTag; }

private:
    ULONG mSampleRate = 44100;
    ULONG mChannelCount = 2;
    double mDuration = 0.5;
    LONG mSampleCount = 0;
    LONG mPosition = 0;
    LONG mRemaining = 0;
    LONG mTag = 0;
};
