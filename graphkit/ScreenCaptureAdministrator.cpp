#include "graphkit/ScreenCaptureAdministrator.h"

#include "graphkit/CaptureInputFilters.h"
#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowGraph.h"
#include "graphkit/FilterPin.h"

#include "dshow/StreamControl.h"

namespace
{
// How long a stop waits for the writer to complete the file.
const LONG kCompletionWait = 5000;
} // namespace

CScreenCaptureAdministrator::~CScreenCaptureAdministrator()
{
    CScreenCaptureAdministrator::Release();
}

bool CScreenCaptureAdministrator::CreateInputFilters()
{
    auto* stage = new CScreenCaptureInputFilters(mGraph);
    stage->SetDeviceName(mAudioSource);
    stage->SetConnectorName(mAudioConnector);
    stage->SetCapture(mCapture);
    stage->SetX(static_cast<short>(mCaptureX));
    stage->SetY(static_cast<short>(mCaptureY));
    stage->SetWidth(static_cast<short>(mCaptureWidth));
    stage->SetHeight(static_cast<short>(mCaptureHeight));
    stage->SetWindow(mWindow);
    stage->SetCaptureCursor(mCaptureCursor);
    stage->SetCaptureAudio(mCaptureAudio);
    stage->SetBlockSize(mBlockSize);
    stage->SetFrameRate(mFrameRate);
    mInputStage = stage;
    return stage->Create();
}

bool CScreenCaptureAdministrator::Stop()
{
    CFilterPin* screen = mInputStage ? mInputStage->GetVideoPin() : nullptr;
    IPin* pin = screen ? screen->GetPin() : nullptr;
    if (mGraph && pin && IsPlaying())
    {
        IAMStreamControl* control = graphkit::QueryFor<IAMStreamControl>(pin);
        IMediaEvent* events = graphkit::QueryFor<IMediaEvent>(mGraph->GetGraph());
        if (control && events && SUCCEEDED(control->StopAt(nullptr, FALSE, 0)))
        {
            LONG code = 0;
            events->WaitForCompletion(kCompletionWait, &code);
        }
        if (control)
            control->Release();
        if (events)
            events->Release();
    }
    return CVideoWriterAdministrator::Stop();
}
