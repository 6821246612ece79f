#include "mediamodel/SlideShow.h"

#include "mediamodel/ModelCodes.h"
#include "mediamodel/ModelList.h"

#include "corekit/PersistStorage.h"

IMPLEMENT_MODEL_CLASS(CSlideShow, CConvertVideo, PersistTypeSlideShow)

namespace
{
const double kShortestSlide = 1.0 / 30.0;
} // namespace

CSlideShow::CSlideShow() = default;

CSlideShow::CSlideShow(const CSlideShow& other)
    : CConvertVideo(other), mAutoDuration(other.mAutoDuration), mSlideDuration(other.mSlideDuration),
      mSlides(other.mSlides)
{
}

CSlideShow::~CSlideShow()
{
    mSlides.Clean();
}

int CSlideShow::operator=(const CSlideShow& other)
{
    CConvertVideo::operator=(other);
    if (this != &other)
    {
        mSlideDuration = other.mSlideDuration;
        mSlides = other.mSlides;
    }
    return 0;
}

void CSlideShow::Clean()
{
    CConvertVideo::Clean();
    mSlides.Clean();
}

void CSlideShow::SaveSelf(CPersistStorage& storage) const
{
    CConvertVideo::SaveSelf(storage);
    storage.Save(mSlideDuration);
    mSlides.Save(storage);
}

void CSlideShow::LoadSelf(CPersistStorage& storage)
{
    CConvertVideo::LoadSelf(storage);
    storage.Load(mSlideDuration);
    mSlides.Load(storage);
    UModelList::KeepOnly(mSlides, PersistTypeSlideInfo);
}

bool CSlideShow::ValidateAutoDuration(bool autoDuration)
{
    return autoDuration && !mInputFile.GetFilePath().IsEmpty();
}

IMPLEMENT_MODEL_NO_SIDE_EFFECT(CSlideShow, AutoDuration)
IMPLEMENT_MODEL_SETTER(CSlideShow, AutoDuration, bool, mAutoDuration, NotifySlideShowAutoDuration)

double CSlideShow::ValidateSlideDuration(double slideDuration)
{
    return slideDuration > kShortestSlide ? slideDuration : mSlideDuration;
}

void CSlideShow::SideEffectSlideDurationChanged()
{
    for (int i = 0; i < GetSlideCount(); ++i)
        if (CSlideInfo* slide = GetSlide(i))
            slide->SetDuration(mSlideDuration);
}

IMPLEMENT_MODEL_SETTER(CSlideShow, SlideDuration, double, mSlideDuration, NotifySlideShowSlideDuration)

bool CSlideShow::AddSlide(CSlideInfo* slide)
{
    return UModelList::Add(mSlides, slide);
}

bool CSlideShow::AddSlideAt(CSlideInfo* slide, int index)
{
    if (!UModelList::CanAdd(mSlides, slide))
        return false;
    slide->SetDuration(mSlideDuration);
    return UModelList::AddAt(mSlides, slide, index);
}

void CSlideShow::RemoveSlide(CSlideInfo* slide)
{
    mSlides.Remove(slide);
}

CSlideInfo* CSlideShow::GetSlide(int index) const
{
    return static_cast<CSlideInfo*>(UModelList::GetAt(mSlides, index, PersistTypeSlideInfo));
}
