#include "mediamodel/ImageInfo.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

#include <cmath>

IMPLEMENT_MODEL_CLASS(CImageInfo, CPersistObject, PersistTypeImageInfo)

CImageInfo::CImageInfo() = default;

CImageInfo::~CImageInfo() = default;

int CImageInfo::operator=(const CImageInfo& other)
{
    CPersistObject::operator=(other);
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mAspectRatio = other.mAspectRatio;
    return 0;
}

void CImageInfo::SaveSelf(CPersistStorage& storage) const
{
    CPersistObject::SaveSelf(storage);
    storage.Save(mWidth);
    storage.Save(mHeight);
    storage.Save(mAspectRatio);
}

void CImageInfo::LoadSelf(CPersistStorage& storage)
{
    CPersistObject::LoadSelf(storage);
    storage.Load(mWidth);
    storage.Load(mHeight);
    storage.Load(mAspectRatio);
    SetAspectRatio(mAspectRatio);
}

double CImageInfo::SnapAspectRatio(double aspectRatio)
{
    const double standard = 4.0 / 3.0;
    const double wide = 16.0 / 9.0;
    if (std::fabs(aspectRatio - standard) < 0.0001)
        return standard;
    if (std::fabs(aspectRatio - wide) < 0.0001)
        return wide;
    return aspectRatio;
}

IMPLEMENT_MODEL_ANY_VALUE(CImageInfo, Width, USHORT)
IMPLEMENT_MODEL_SETTER(CImageInfo, Width, USHORT, mWidth, NotifyImageInfoWidth)
IMPLEMENT_MODEL_ANY_VALUE(CImageInfo, Height, USHORT)
IMPLEMENT_MODEL_SETTER(CImageInfo, Height, USHORT, mHeight, NotifyImageInfoHeight)
IMPLEMENT_MODEL_NO_SIDE_EFFECT(CImageInfo, AspectRatio)
IMPLEMENT_MODEL_SETTER(CImageInfo, AspectRatio, double, mAspectRatio, NotifyImageInfoAspectRatio)

void CImageInfo::SideEffectWidthChanged()
{
    FillAspectRatio();
}

void CImageInfo::SideEffectHeightChanged()
{
    FillAspectRatio();
}

double CImageInfo::ValidateAspectRatio(double aspectRatio)
{
    return SnapAspectRatio(aspectRatio);
}

void CImageInfo::FillAspectRatio()
{
    if (mWidth != 0 && mHeight != 0 && mAspectRatio == 0.0)
        SetAspectRatio(static_cast<double>(mWidth) / mHeight);
}
