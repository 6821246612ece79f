#include "corekit/AudioBlockCalculator.h"

void CAudioBlockCalculator::SetFormat(ULONG sampleRate, ULONG channelCount)
{
    mSampleRate = sampleRate;
    mChannelCount = channelCount;
}

void CAudioBlockCalculator::SetDuration(double seconds)
{
    mDuration = seconds;
}

void CAudioBlockCalculator::Reset()
{
    mPosition = 0;
    mRemaining = 0;
    mTag = 0;
}

void CAudioBlockCalculator::Calculate(LONG tag)
{
    mSampleCount = static_cast<LONG>(static_cast<double>(mChannelCount) * mSampleRate * mDuration);
    mTag = tag;
}
