#pragma once

#include "corekit/VideoScaler.h"

#include <cstdint>
#include <vector>

// RGB 103 to 107 to YUV: Y = RGBtoY, U = RGBtoCb, V = RGBtoCr, each sample from the input pixel that
// its own plane's maps select, so a chroma sample is computed from the one pixel at its own position.
// Grey-scale: Y as in colour, U and V the grey values.
class COREKIT_API CRgbtoYuvVideoScaler : public CVideoScaler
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
    template <bool Grey, class Reader>
    void ScaleRows(const Reader& reader);
    template <bool Grey>
    void ScaleRgb();
    // Planar 4:2:0 from blue, green, red pixels of 3 or 4 bytes: each row's mapped pixels gathered as
    // words, then converted by the row kernels.
    void ScaleBgrxTo420();

    unsigned char mInputR = 0, mInputG = 0, mInputB = 0;
    unsigned char mInputPixel = 0;
    short mInputLine = 0;
    // Y plane and chroma planes (U and V share their geometry, hence their maps).
    SPlaneMaps mYPlane, mChromaPlane;
    // One output row of gathered pixel words.
    std::vector<uint32_t> mWords;
};

// 16-bit RGB to YUV: the same, with red, green and blue extracted from the 16-bit input.
class COREKIT_API CRgb16toYuvVideoScaler : public CRgbtoYuvVideoScaler
{
public:
    void ColorScaleSelf() override;
    void GreyScaleScaleSelf() override;
};
