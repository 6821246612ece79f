#include "corekit/SculptureVideoEffect.h"

#include <cstdlib>

CSculptureVideoEffect::CSculptureVideoEffect() : CSculptureVideoEffect(16, 239, 192, 16) {}

CSculptureVideoEffect::CSculptureVideoEffect(unsigned char low, unsigned char high, unsigned char middle,
                                             short sensitivity)
    : mLow(low), mHigh(high), mMiddle(middle), mSensitivity(sensitivity), mTable(256 * 256, 0)
{
}

CLineArtVideoEffect::CLineArtVideoEffect() : CSculptureVideoEffect(16, 16, 239, 12) {}

void CSculptureVideoEffect::SetSensitivity(short sensitivity)
{
    if (sensitivity == mSensitivity)
        return;
    mSensitivity = sensitivity;
    ResetFlags(); // the table is built again
}

void CSculptureVideoEffect::InitializeSelf()
{
    CGreyScaleVideoEffect::InitializeSelf();
    const int s = mSensitivity;
    for (int i = 0; i < 256; ++i)
    {
        for (int j = 0; j < 256; ++j)
        {
            unsigned char value = mHigh;
            if (j < i - s)
                value = mLow;
            else if (j < i + s)
                value = mMiddle;
            mTable[i * 256 + j] = value;
        }
    }
}

void CSculptureVideoEffect::ApplySelf()
{
    if (!mInputData || !HasLuminance(mInputColor) || mFrameWidth < 2)
        return;
    const ptrdiff_t step = mYSampleBytes;
    const ptrdiff_t line = std::abs(mYLineSize);
    const unsigned char* table = mTable.data();
    unsigned char* row = mInputData + mYOffset;
    for (int y = 0; y < mFrameHeight; ++y, row += line)
    {
        unsigned char* sample = row;
        for (int x = 0; x + 1 < mFrameWidth; ++x, sample += step)
            *sample = table[*sample * 256 + sample[step]];
    }
}
