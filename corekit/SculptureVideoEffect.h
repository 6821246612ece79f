#pragma once

#include "corekit/Export.h"
#include "corekit/VideoEffect.h"

#include <vector>

// Relief from the luminance: each sample becomes low, middle or high by how its right neighbour
// compares with it (darker by more than the sensitivity, close, brighter by the sensitivity or more).
// Chroma and the last sample of each row are left alone; formats without luminance samples (RGB) are
// left as they are.
class COREKIT_API CSculptureVideoEffect : public CGreyScaleVideoEffect
{
public:
    CSculptureVideoEffect();
    ~CSculptureVideoEffect() override = default;

    void SetSensitivity(short sensitivity);
    short GetSensitivity() const { return mSensitivity; }
    unsigned char GetLow() const { return mLow; }
    unsigned char GetHigh() const { return mHigh; }
    unsigned char GetMiddle() const { return mMiddle; }
    // The result for a sample and its right neighbour; built by InitializeSelf.
    unsigned char GetTableValue(unsigned char sample, unsigned char neighbour) const
    {
        return mTable[sample * 256 + neighbour];
    }

    void InitializeSelf() override;
    void ApplySelf() override;

protected:
    CSculptureVideoEffect(unsigned char low, unsigned char high, unsigned char middle, short sensitivity);

    unsigned char mLow;
    unsigned char mHigh;
    unsigned char mMiddle;
    short mSensitivity;
    std::vector<unsigned char> mTable;
};

// Dark lines on white where the luminance rises or falls.
class COREKIT_API CLineArtVideoEffect : public CSculptureVideoEffect
{
public:
    CLineArtVideoEffect();
};
