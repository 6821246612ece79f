#include "graphkit/CaptureInputFilters.h"

#include "graphkit/CaptureFilter.h"
#include "graphkit/CaptureScreenFilter.h"
#include "graphkit/FilterPin.h"
#include "graphkit/InternalFilters.h"
#include "graphkit/TeeFilter.h"

namespace
{
CFilterPin* Resolved(CFilterPin* pin)
{
    return pin && pin->GetPin() ? pin : nullptr;
}

template <typename T>
void ReleaseAndDelete(T*& filter)
{
    if (!filter)
        return;
    filter->Release();
    delete filter;
    filter = nullptr;
}
} // namespace

CAudioCaptureInputFilters::CAudioCaptureInputFilters(CDirectShowGraph* graph, bool withIndicator)
    : CInputStage(graph), mWithIndicator(withIndicator)
{
}

CAudioCaptureInputFilters::~CAudioCaptureInputFilters()
{
    ReleaseAndDelete(mAudioIndicator);
    ReleaseAndDelete(mTee);
    ReleaseAndDelete(mAudioCapture);
}

bool CAudioCaptureInputFilters::MakeFilters()
{
    if (!mAudioCapture)
        mAudioCapture = new CAudioCapture(mGraph, "Audio Capture");
    mAudioCapture->SetDeviceName(mDeviceName);
    mAudioCapture->SetAudioConnector(mConnectorName);
    if (mWithIndicator)
    {
        if (!mTee)
            mTee = new CTeeFilter(mGraph, "Tee");
        if (!mAudioIndicator)
            mAudioIndicator = new CAudioIndicatorWrapper(mGraph, "Audio Indicator");
    }
    return true;
}

bool CAudioCaptureInputFilters::CreateFilters()
{
    const bool created = mAudioCapture && mAudioCapture->Create() && (!mTee || mTee->Create()) &&
                         (!mAudioIndicator || mAudioIndicator->Create());
    if (!created)
        Release();
    return created;
}

void CAudioCaptureInputFilters::Release()
{
    if (mAudioCapture)
        mAudioCapture->Release();
    if (mTee)
        mTee->Release();
    if (mAudioIndicator)
        mAudioIndicator->Release();
}

CFilterPin* CAudioCaptureInputFilters::GetVideoPin()
{
    if (mWithIndicator && mAudioIndicator && mAudioIndicator->GetInputPin()->GetConnectedPin())
        return mAudioIndicator->GetOutputPin();
    return nullptr;
}

CFilterPin* CAudioCaptureInputFilters::GetAudioPin()
{
    if (mWithIndicator)
        return mTee ? Resolved(mTee->GetCapturePin()) : nullptr;
    return mAudioCapture ? Resolved(mAudioCapture->GetOutputPin()) : nullptr;
}

bool CAudioCaptureInputFilters::ConnectFilters()
{
    if (!mWithIndicator)
        return true;
    if (mAudioCapture && mTee && mAudioIndicator &&
        mAudioCapture->GetOutputPin()->Connect(mTee->GetInputPin(), nullptr))
        mTee->GetPreviewPin()->Connect(mAudioIndicator->GetInputPin(), nullptr);
    return true;
}

void CAudioCaptureInputFilters::DisconnectFilters()
{
    if (mAudioIndicator)
        mAudioIndicator->GetInputPin()->Disconnect();
    if (mTee)
        mTee->GetInputPin()->Disconnect();
}

CScreenCaptureInputFilters::CScreenCaptureInputFilters(CDirectShowGraph* graph)
    : CAudioCaptureInputFilters(graph, false),
      mScreenCapture(new CCaptureScreenFilter(graph, "Screen Capture"))
{
}

CScreenCaptureInputFilters::~CScreenCaptureInputFilters()
{
    ReleaseAndDelete(mScreenCapture);
}

bool CScreenCaptureInputFilters::MakeFilters()
{
    mScreenCapture->SetCapture(mCapture);
    mScreenCapture->SetX(static_cast<unsigned short>(mX));
    mScreenCapture->SetY(static_cast<unsigned short>(mY));
    mScreenCapture->SetWidth(static_cast<unsigned short>(mWidth));
    mScreenCapture->SetHeight(static_cast<unsigned short>(mHeight));
    mScreenCapture->SetWindow(mWindow);
    mScreenCapture->SetCaptureCursor(mCaptureCursor);
    mScreenCapture->SetBlockSize(mBlockSize);
    mScreenCapture->SetFrameRate(mFrameRate);
    return !mCaptureAudio || CAudioCaptureInputFilters::MakeFilters();
}

bool CScreenCaptureInputFilters::CreateFilters()
{
    const bool created =
        mScreenCapture->Create() && (!mCaptureAudio || CAudioCaptureInputFilters::CreateFilters());
    if (!created)
        Release();
    return created;
}

void CScreenCaptureInputFilters::Release()
{
    mScreenCapture->Release();
}

CFilterPin* CScreenCaptureInputFilters::GetVideoPin()
{
    return mScreenCapture->GetOutputPin();
}

CFilterPin* CScreenCaptureInputFilters::GetAudioPin()
{
    return mCaptureAudio ? CAudioCaptureInputFilters::GetAudioPin() : nullptr;
}

CVideoCaptureInputFilters::CVideoCaptureInputFilters(CDirectShowGraph* graph)
    : CAudioCaptureInputFilters(graph, true)
{
}

CVideoCaptureInputFilters::~CVideoCaptureInputFilters()
{
    ReleaseAndDelete(mVideoCapture);
}

bool CVideoCaptureInputFilters::MakeFilters()
{
    CAudioCaptureInputFilters::MakeFilters();
    if (!mVideoCapture)
        mVideoCapture = new CVideoCapture(mGraph, "Video Capture");
    mVideoCapture->SetDeviceName(mVideoDeviceName);
    return true;
}

bool CVideoCaptureInputFilters::CreateFilters()
{
    return CAudioCaptureInputFilters::CreateFilters() && mVideoCapture && mVideoCapture->Create();
}

void CVideoCaptureInputFilters::Release()
{
    if (mVideoCapture)
        mVideoCapture->Release();
    CAudioCaptureInputFilters::Release();
}

CFilterPin* CVideoCaptureInputFilters::GetVideoPin()
{
    return mVideoCapture ? Resolved(mVideoCapture->GetOutputPin()) : nullptr;
}
