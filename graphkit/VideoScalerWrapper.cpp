#include "graphkit/VideoScalerWrapper.h"

#include "graphkit/ComUtils.h"

#include "filters/effectfilters/effectfilters.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

CVideoScalerWrapper::CVideoScalerWrapper(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name)
{
    mClassId = CLSID_ColorConverterFilter;
    MakePins("Video In", "Video Out", MEDIATYPE_Video);
}

CVideoScalerWrapper::~CVideoScalerWrapper()
{
    CVideoScalerWrapper::Release();
}

bool CVideoScalerWrapper::Create()
{
    if (!CDirectShowFilter::Create())
        return false;
    mSizeSettings = QueryFor<IVideoSizeSettings>(mFilter);
    if (!mSizeSettings)
        return false;
    mSizeSettings->SetAutoSize(mAutoSize);
    if (!mAutoSize)
    {
        mSizeSettings->SetWidth(mWidth);
        mSizeSettings->SetHeight(mHeight);
    }
    // Exactly 0 is the "take it from the video" value.
    mSizeSettings->SetUseStreamAspectRatio(mInputAspectRatio == 0.0);
    if (mInputAspectRatio != 0.0)
        mSizeSettings->SetInputAspectRatio(mInputAspectRatio);
    mSizeSettings->SetUseInputAspectRatio(mOutputAspectRatio == 0.0);
    if (mOutputAspectRatio != 0.0)
        mSizeSettings->SetOutputAspectRatio(mOutputAspectRatio);
    mSizeSettings->SetVideoScaling(static_cast<TVideoScaling>(mVideoScaling));
    return true;
}

void CVideoScalerWrapper::Release()
{
    SafeRelease(mSizeSettings);
    CInOutFilter::Release();
}

void CVideoScalerWrapper::ApplySettings()
{
    if (!mSizeSettings)
        return;
    bool automatic = mWidth == 0 || mHeight == 0;
    mSizeSettings->SetAutoSize(automatic);
    mSizeSettings->SetUseStreamAspectRatio(automatic);
    mSizeSettings->SetUseInputAspectRatio(automatic);
    if (automatic)
        return;
    mSizeSettings->SetWidth(mWidth);
    mSizeSettings->SetHeight(mHeight);
    mSizeSettings->SetInputAspectRatio(mInputAspectRatio);
    mSizeSettings->SetOutputAspectRatio(mOutputAspectRatio);
    mSizeSettings->SetVideoScaling(static_cast<TVideoScaling>(mVideoScaling));
}
