#include "graphkit/RendererOutputFilter.h"

#include "graphkit/ComUtils.h"
#include "graphkit/FilterPin.h"
#include "graphkit/InternalFilters.h"
#include "graphkit/VideoScalerWrapper.h"

using graphkit::MakeCreated;
using graphkit::ReleaseAndDelete;

CRendererOutputFilter::~CRendererOutputFilter()
{
    CRendererOutputFilter::Release();
    delete mAudioRenderer;
    delete mVideoRenderer;
}

bool CRendererOutputFilter::MakeFilters()
{
    if (!mVideoRenderer)
        mVideoRenderer = new CVideoRendererFilter(mGraph, "Video");
    if (!mAudioRenderer)
        mAudioRenderer = new CAudioRendererFilter(mGraph, "Audio");
    return true;
}

bool CRendererOutputFilter::CreateFilters()
{
    const bool video = mVideoRenderer && mVideoRenderer->Create();
    const bool audio = mAudioRenderer && mAudioRenderer->Create();
    return video || audio;
}

void CRendererOutputFilter::Release()
{
    if (mVideoRenderer)
        mVideoRenderer->Release();
    if (mAudioRenderer)
        mAudioRenderer->Release();
    ReleaseAndDelete(mPreviewScaler);
}

void CRendererOutputFilter::Disconnect()
{
    if (mVideoRenderer)
        mVideoRenderer->GetInputPin()->Disconnect();
    if (mAudioRenderer)
        mAudioRenderer->GetInputPin()->Disconnect();
    if (mPreviewScaler)
        mPreviewScaler->GetInputPin()->Disconnect();
}

bool CRendererOutputFilter::ConnectAudioRenderer(CFilterPin* audio)
{
    return audio && mAudioRenderer && audio->Connect(mAudioRenderer->GetInputPin(), nullptr);
}

bool CRendererOutputFilter::Connect(CFilterPin* video, CFilterPin* audio)
{
    bool shown = false;
    if (video)
    {
        shown = mVideoRenderer && video->Connect(mVideoRenderer->GetInputPin(), nullptr);
        if (!shown && mVideoRenderer && MakeCreated(mPreviewScaler, mGraph, "Video Scaler"))
            shown = video->Connect(mPreviewScaler->GetInputPin(), nullptr) &&
                    mPreviewScaler->GetOutputPin()->Connect(mVideoRenderer->GetInputPin(), nullptr);
    }
    const bool heard = ConnectAudioRenderer(audio);
    return shown || heard;
}

bool CAdjustedRendererOutputFilter::Connect(CFilterPin* video, CFilterPin* audio)
{
    if (mWidth == 0 || mHeight == 0)
        return CRendererOutputFilter::Connect(video, audio);
    if (!mPreviewScaler)
    {
        mPreviewScaler = new CVideoScalerWrapper(mGraph, "Video Scaler");
        mPreviewScaler->SetWidth(mWidth);
        mPreviewScaler->SetHeight(mHeight);
        mPreviewScaler->SetInputAspectRatio(mInputAspectRatio);
        mPreviewScaler->SetOutputAspectRatio(mOutputAspectRatio);
        mPreviewScaler->SetVideoScaling(mScaling);
        mPreviewScaler->SetAutoSize(true);
        if (!mPreviewScaler->Create())
        {
            delete mPreviewScaler;
            mPreviewScaler = nullptr;
        }
    }
    bool shown = false;
    if (video && mPreviewScaler && video->Connect(mPreviewScaler->GetInputPin(), nullptr))
    {
        mPreviewScaler->ApplySettings();
        shown =
            mVideoRenderer && mPreviewScaler->GetOutputPin()->Connect(mVideoRenderer->GetInputPin(), nullptr);
    }
    const bool heard = ConnectAudioRenderer(audio);
    return shown || heard;
}
