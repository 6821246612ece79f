#include "corekit/AudioIndicator.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Frames between two measured frames.
const ULONG kFrameStep = 128;
} // namespace

void CAudioIndicator::SetBitsPerSample(unsigned char bits)
{
    mBitsPerSample = bits;
    mBytesPerSample = static_cast<unsigned char>(bits / 8 + (bits % 8 != 0 ? 1 : 0));
}

unsigned short CAudioIndicator::GetSampleValue(unsigned char* sample)
{
    if (mBytesPerSample == 2)
    {
        const int16_t value = static_cast<int16_t>(sample[0] | (sample[1] << 8));
        return static_cast<unsigned short>(std::abs(value * (1 << (16 - mBitsPerSample))));
    }
    if (mBytesPerSample == 1)
        return static_cast<unsigned short>(std::abs((sample[0] - 128) * (1 << (16 - mBitsPerSample))));
    return 0;
}

unsigned short CAudioIndicator::Process(unsigned char* data, ULONG length)
{
    const ULONG frameSize = static_cast<ULONG>(mChannelCount) * mBytesPerSample;
    // Without a frame size every frame would start at the same byte and the walk would never end.
    if (data == nullptr || frameSize == 0)
        return 0;
    const uint64_t step = static_cast<uint64_t>(kFrameStep) * frameSize;
    uint64_t sum = 0;
    ULONG count = 0;
    // A frame is taken while it ends before the end of the block.
    for (uint64_t start = 0; start + frameSize < length; start += step)
    {
        unsigned char* frame = data + start;
        for (unsigned char channel = 0; channel < mChannelCount; ++channel)
        {
            sum += GetSampleValue(frame + channel * mBytesPerSample);
            ++count;
        }
    }
    return count == 0 ? 0 : static_cast<unsigned short>(sum / count);
}
