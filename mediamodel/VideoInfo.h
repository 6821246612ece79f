#pragma once

// Facts of a video stream.

#include "mediamodel/ImageInfo.h"

class MEDIAMODEL_API CVideoInfo : public CImageInfo
{
    DECLARE_MODEL_CLASS(CVideoInfo)

public:
    CVideoInfo();
    CVideoInfo(const CVideoInfo& other) = default;
    ~CVideoInfo() override;
    int operator=(const CVideoInfo& other);

    void SaveSelf(CPersistStorage& storage) const override;
    void LoadSelf(CPersistStorage& storage) override;

    // An EVideoType.
    MODEL_PROPERTY(VideoType, LONG, mVideoType)
    // Frames per second; not above 0 becomes 0.
    MODEL_PROPERTY(FrameRate, double, mFrameRate)
    // Snaps as the aspect ratio does; a change sets the aspect ratio to it.
    MODEL_PROPERTY(OriginalAspectRatio, double, mOriginalAspectRatio)

protected:
    LONG mVideoType = 0;
    double mFrameRate = 0.0;
    double mOriginalAspectRatio = 0.0;
};
