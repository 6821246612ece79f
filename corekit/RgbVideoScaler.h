#pragma once

#include "corekit/VideoScaler.h"

// RGB (103 to 107) to RGB: copies blue, green and red of the mapped input pixel; other output bytes
// are left as they are. The 16-bit members of the family below share its maps: one column map (gap
// the input pixel size) and one row map (gap the signed input line size).
class COREKIT_API CRgbVideoScaler : public CVideoScaler
{
public:
    void InitializeInputOffset() override;
    void InitializeOutputOffset() override;
    void InitializeTempData() override;
    void InitializeXMaps() override;
    void InitializeYMaps() override;
    void ColorScaleSelf() override;

protected:
    // Same format and width: whole rows are copied, only the rows resampled.
    bool CanCopyRows() const { return mInputColor == mOutputColor && mInputWidth == mOutputWidth; }
    void CopyRows();

    unsigned char mInputR = 0, mInputG = 0, mInputB = 0;
    unsigned char mOutputR = 0, mOutputG = 0, mOutputB = 0;
    unsigned char mInputPixel = 0, mOutputPixel = 0;
    short mInputLine = 0, mOutputLine = 0;
};

// 16-bit RGB to 16-bit RGB: the word copied, or moved between the 555 and 565 layouts.
class COREKIT_API CRgb16VideoScaler : public CRgbVideoScaler
{
public:
    void ColorScaleSelf() override;
};

// 16-bit RGB to RGB 103 to 107.
class COREKIT_API CRgb16toRgbVideoScaler : public CRgbVideoScaler
{
public:
    void ColorScaleSelf() override;
};

// RGB 103 to 107 to 16-bit RGB.
class COREKIT_API CRgbtoRgb16VideoScaler : public CRgbVideoScaler
{
public:
    void ColorScaleSelf() override;
};
