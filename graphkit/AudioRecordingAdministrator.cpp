#include "graphkit/AudioRecordingAdministrator.h"

#include "graphkit/AudioOutputFilter.h"
#include "graphkit/CaptureFilter.h"
#include "graphkit/CaptureInputFilters.h"
#include "graphkit/ComUtils.h"
#include "graphkit/DirectShowGraph.h"
#include "graphkit/FilterPin.h"

#include "dshow/Control.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
// How long a stop waits for the writer to complete the file.
const LONG kCompletionWait = 5000;
} // namespace

CAudioRecordingAdministrator::~CAudioRecordingAdministrator()
{
    CAudioRecordingAdministrator::Release();
}

bool CAudioRecordingAdministrator::CreateInputFilters()
{
    auto* stage = new CAudioCaptureInputFilters(mGraph, true);
    stage->SetDeviceName(mAudioSource);
    stage->SetConnectorName(mAudioConnector);
    mInputStage = stage;
    return stage->Create();
}

void CAudioRecordingAdministrator::SetupOutputFilters()
{
    CAudioWriterAdministrator::SetupOutputFilters();
    GetAudioOutputStage()->SetRenderVideo(true);
}

bool CAudioRecordingAdministrator::Stop()
{
    // The input stage of a recording is always the device's.
    auto* stage = static_cast<CAudioCaptureInputFilters*>(mInputStage);
    CAudioCapture* capture = stage ? stage->GetAudioCapture() : nullptr;
    IBaseFilter* device = capture ? capture->GetFilter() : nullptr;
    IPin* output = capture && capture->GetOutputPin() ? capture->GetOutputPin()->GetPin() : nullptr;
    IPin* downstream = nullptr;
    if (mGraph && device && output && IsPlaying() && SUCCEEDED(output->ConnectedTo(&downstream)) &&
        downstream)
    {
        // Stopped alone, the device's streaming thread has ended before the end of its stream is sent
        // on, so no sample follows it.
        IMediaEvent* events = QueryFor<IMediaEvent>(mGraph->GetGraph());
        if (events && SUCCEEDED(device->Stop()) && SUCCEEDED(downstream->EndOfStream()))
        {
            LONG code = 0;
            events->WaitForCompletion(kCompletionWait, &code);
        }
        SafeRelease(events);
    }
    SafeRelease(downstream);
    return CAudioWriterAdministrator::Stop();
}
