#pragma once

#include "corekit/Area.h"
#include "corekit/Export.h"

// The rectangle arithmetic that fits a picture of one aspect ratio into a frame of another. Aspect
// ratios are picture aspect ratios (displayed width / height). An aspect ratio that is not a positive
// number is unknown: both sides are then taken to have the same shape, so nothing is cropped or boxed.
class COREKIT_API CAspectRatioConverter
{
public:
    CAspectRatioConverter() = default;
    virtual ~CAspectRatioConverter() = default;

    void SetOriginalRect(double aspect, unsigned short width, unsigned short height);
    void SetTargetRect(double aspect, unsigned short width, unsigned short height);

    // The part of the input frame that has the target's aspect ratio, centred.
    bool GetPanScanInputRect(CArea& input);
    // The part of the target frame that shows the whole input at its aspect ratio, centred.
    bool GetLetterBoxOutputRect(CArea& output);
    // The input and output rectangles that keep the target's aspect ratio around an area of interest.
    bool GetInclusiveIoRect(CArea& interest, CArea& input, CArea& output);

private:
    // The two aspect ratios as the arithmetic uses them: both 1 when either is unknown.
    void GetAspects(double& input, double& target) const;

    double mInputAspect = 4.0 / 3.0;
    double mTargetAspect = 4.0 / 3.0;
    unsigned short mInputWidth = 0;
    unsigned short mInputHeight = 0;
    unsigned short mTargetWidth = 0;
    unsigned short mTargetHeight = 0;
};
