#pragma once

#include "corekit/VideoScaler.h"

#include <cstdint>
#include <vector>

// YUV to YUV: each Y, U and V sample copied from the mapped sample of the same input plane, chroma
// resampled from the input chroma grid straight onto the output grid. Grey-scale: Y copied, U and V
// the grey values.
class COREKIT_API CYuvVideoScaler : public CVideoScaler
{
public:
    void InitializeInputOffset() override;
    void InitializeOutputOffset() override;
    void InitializeTempData() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void ColorScaleSelf() override;
    void GreyScaleScaleSelf() override;

protected:
    template <bool Grey>
    void ScaleRows();
    bool CanCopyRows() const;
    void CopyRows();
    // Packed input into packed 4:2:2 output by the pick kernel: each output row's bytes picked from its
    // input row through a plan built from the maps. False, with nothing written, where the selected set
    // has no such kernel or a block's bytes lie too far apart.
    bool PickRows();
    // Planar input into packed 4:2:2 output the same way, from the three planes' rows.
    bool PickPlanes();

    unsigned char mInputYOffset = 0, mInputUOffset = 0, mInputVOffset = 0;
    // The chroma comes from the grey values: a luminance-only input, or chroma planes with no samples.
    bool mChromaGrey = false;
    SPlaneMaps mYPlane, mUPlane, mVPlane;
    // The pick plan: each output byte's offset in its input row (and, from planes, which plane's), and per
    // block its bases, indices and (from planes) masks.
    std::vector<LONG> mPickOffsets, mPickBases;
    std::vector<unsigned char> mPickIndices, mPickPlanes;
    std::vector<uint64_t> mPickMasks;
};

// YUV to RGB 103 to 107. A luminance-only input, and grey-scale output, give red = green = blue =
// GreytoColor (Y).
class COREKIT_API CYuvtoRgbVideoScaler : public CVideoScaler
{
public:
    void InitializeInputOffset() override;
    void InitializeOutputOffset() override;
    void InitializeTempData() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void ColorScaleSelf() override;
    void GreyScaleScaleSelf() override;
    virtual void ScaleSelfYtoRgb();
    virtual void ColorScaleSelfYuvtoRgb();

protected:
    unsigned char mInputYOffset = 0, mInputUOffset = 0, mInputVOffset = 0;
    unsigned char mOutputR = 0, mOutputG = 0, mOutputB = 0;
    unsigned char mOutputPixel = 0;
    short mOutputLine = 0;
    bool mChromaGrey = false;
    // One output row of gathered Y, U and V samples.
    std::vector<unsigned char> mScratch;
    SPlaneMaps mYPlane, mUPlane, mVPlane;
};

// YUV to 16-bit RGB.
class COREKIT_API CYuvtoRgb16VideoScaler : public CYuvtoRgbVideoScaler
{
public:
    void ScaleSelfYtoRgb() override;
    void ColorScaleSelfYuvtoRgb() override;

protected:
    // Packed input whose Y, U and V of every output pixel lie in one 4-byte group: each pixel's group
    // read as one word, then converted. False when the maps do not allow it.
    bool ColorScaleSelfPacked();

    // One output row of gathered groups, and per pixel whether its Y is the group's second one.
    std::vector<unsigned int> mGroups;
    std::vector<unsigned short> mSecondY;
};
