#include "graphkit/SlideShowFilter.h"

#include "graphkit/ComUtils.h"

#include "filters/stillfilter/stillfilter.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

CSlideShowFilter::CSlideShowFilter(CDirectShowGraph* graph, const char* name)
    : CInputFilter(graph, name), mVideoOutPin(new CFilterPin(this, "Video Out", false))
{
    mClassId = CLSID_StillPicturesFilter;
    mVideoOutPin->SetMediaType(MEDIATYPE_Video, GUID_NULL);
}

CSlideShowFilter::~CSlideShowFilter()
{
    CSlideShowFilter::Release();
    delete mVideoOutPin;
}

bool CSlideShowFilter::Create()
{
    if (CDirectShowFilter::Create())
        mStills = QueryFor<IStillPictures>(mFilter);
    if (!mStills)
    {
        Release();
        return false;
    }
    mStills->SetWidth(GetSlideWidth());
    mStills->SetHeight(GetSlideHeight());
    // The handler keeps (path, aspect ratio, duration); the filter takes the duration first.
    for (int i = 0; i < GetSlideCount(); ++i)
        mStills->AddFile(GetSlide(i)->path, GetSlide(i)->duration, GetSlide(i)->aspectRatio);
    ResetSlides();
    return true;
}

void CSlideShowFilter::Release()
{
    mVideoOutPin->Release();
    CInputFilter::Release();
    SafeRelease(mStills);
}
