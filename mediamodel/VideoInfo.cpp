#include "mediamodel/VideoInfo.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CVideoInfo, CImageInfo, PersistTypeVideoInfo)

CVideoInfo::CVideoInfo() = default;

CVideoInfo::~CVideoInfo() = default;

int CVideoInfo::operator=(const CVideoInfo& other)
{
    CImageInfo::operator=(other);
    mVideoType = other.mVideoType;
    mFrameRate = other.mFrameRate;
    mOriginalAspectRatio = other.mOriginalAspectRatio;
    return 0;
}

void CVideoInfo::SaveSelf(CPersistStorage& storage) const
{
    CImageInfo::SaveSelf(storage);
    storage.Save(mVideoType);
    storage.Save(mFrameRate);
    storage.Save(mOriginalAspectRatio);
}

// The original aspect ratio is kept as stored, not snapped.
void CVideoInfo::LoadSelf(CPersistStorage& storage)
{
    CImageInfo::LoadSelf(storage);
    storage.Load(mVideoType);
    storage.Load(mFrameRate);
    storage.Load(mOriginalAspectRatio);
}

IMPLEMENT_MODEL_PROPERTY(CVideoInfo, VideoType, LONG, mVideoType, NotifyVideoInfoVideoType)
IMPLEMENT_MODEL_NO_SIDE_EFFECT(CVideoInfo, FrameRate)
IMPLEMENT_MODEL_SETTER(CVideoInfo, FrameRate, double, mFrameRate, NotifyVideoInfoFrameRate)
IMPLEMENT_MODEL_SETTER(CVideoInfo, OriginalAspectRatio, double, mOriginalAspectRatio,
                       NotifyVideoInfoOriginalAspectRatio)

double CVideoInfo::ValidateFrameRate(double frameRate)
{
    return UModelProperty::RateOrZero(frameRate);
}

double CVideoInfo::ValidateOriginalAspectRatio(double aspectRatio)
{
    return SnapAspectRatio(aspectRatio);
}

void CVideoInfo::SideEffectOriginalAspectRatioChanged()
{
    SetAspectRatio(mOriginalAspectRatio);
}
