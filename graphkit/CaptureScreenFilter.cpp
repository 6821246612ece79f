#include "graphkit/CaptureScreenFilter.h"

#include "graphkit/ComUtils.h"

#include "filters/sourcefilters/sourcefilters.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

CCaptureScreenFilter::CCaptureScreenFilter(CDirectShowGraph* graph, const char* name)
    : CInputFilter(graph, name), mVideoOutPin(new CFilterPin(this, "Video Out", false))
{
    mClassId = CLSID_ScreenCaptureFilter;
    mVideoOutPin->SetMediaType(MEDIATYPE_Video, GUID_NULL);
}

CCaptureScreenFilter::~CCaptureScreenFilter()
{
    CCaptureScreenFilter::Release();
    delete mVideoOutPin;
}

bool CCaptureScreenFilter::Create()
{
    if (CDirectShowFilter::Create())
        mSettings = QueryFor<IScreenCaptureSettings>(mFilter);
    if (!mSettings)
    {
        Release();
        return false;
    }
    mSettings->SetCapture(mCapture);
    mSettings->SetX(mX);
    mSettings->SetY(mY);
    mSettings->SetWidth(mWidth);
    mSettings->SetHeight(mHeight);
    mSettings->SetWindow(mWindow);
    mSettings->SetWantCursor(mCaptureCursor);
    mSettings->SetBlockSize(mBlockSize);
    mSettings->SetFrameRate(mFrameRate);
    return true;
}

void CCaptureScreenFilter::Release()
{
    mVideoOutPin->Release();
    CInputFilter::Release();
    SafeRelease(mSettings);
}
