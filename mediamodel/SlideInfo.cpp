#include "mediamodel/SlideInfo.h"

#include "mediamodel/ModelCodes.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CSlideInfo, CImageInfo, PersistTypeSlideInfo)

CSlideInfo::CSlideInfo() = default;

CSlideInfo::~CSlideInfo() = default;

int CSlideInfo::operator=(const CSlideInfo& other)
{
    CImageInfo::operator=(other);
    mImageFile = other.mImageFile;
    mDuration = other.mDuration;
    return 0;
}

void CSlideInfo::Clean()
{
    CImageInfo::Clean();
    mImageFile.Clean();
}

void CSlideInfo::SaveSelf(CPersistStorage& storage) const
{
    CImageInfo::SaveSelf(storage);
    mImageFile.Save(storage);
    storage.Save(mDuration);
}

void CSlideInfo::LoadSelf(CPersistStorage& storage)
{
    CImageInfo::LoadSelf(storage);
    mImageFile.Load(storage);
    storage.Load(mDuration);
}

IMPLEMENT_MODEL_PROPERTY(CSlideInfo, Duration, double, mDuration, NotifySlideInfoDuration)
