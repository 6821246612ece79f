#pragma once

// Size and display aspect ratio of a picture or of video frames.

#include "mediamodel/ModelClass.h"

class MEDIAMODEL_API CImageInfo : public CPersistObject
{
    DECLARE_MODEL_CLASS(CImageInfo)

public:
    CImageInfo();
    CImageInfo(const CImageInfo& other) = default;
    ~CImageInfo() override;
    int operator=(const CImageInfo& other);

    void SaveSelf(CPersistStorage& storage) const override;
    // The loaded aspect ratio is set again, so a stored value near 4/3 or 16/9 snaps (and notifies).
    void LoadSelf(CPersistStorage& storage) override;

    // Pixels; either side effect fills in the aspect ratio from the size while it is 0.
    MODEL_PROPERTY(Width, USHORT, mWidth)
    MODEL_PROPERTY(Height, USHORT, mHeight)
    // Width over height of the displayed picture; the validator snaps it to 4/3 or 16/9.
    MODEL_PROPERTY(AspectRatio, double, mAspectRatio)

    // A value within 0.0001 of 4/3 is exactly 4/3, else one within 0.0001 of 16/9 exactly 16/9.
    static double SnapAspectRatio(double aspectRatio);

protected:
    void FillAspectRatio();

    USHORT mWidth = 0;
    USHORT mHeight = 0;
    double mAspectRatio = 0.0;
};
