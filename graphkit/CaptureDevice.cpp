#include "graphkit/CaptureDevice.h"

#include "graphkit/DirectShowGraph.h"

CCaptureDevice::~CCaptureDevice()
{
    Deselect();
}

void CCaptureDevice::Select()
{
    if (mGraph)
        return;
    mGraph = new CDirectShowGraph;
    if (!mGraph->Create())
        return;
    mCaptureFilter = CreateCaptureFilter();
    if (!mCaptureFilter)
        return;
    mCaptureFilter->SetDeviceName(mDisplayName);
    mCaptureFilter->Create();
}

void CCaptureDevice::Deselect()
{
    if (mCaptureFilter)
    {
        mCaptureFilter->Release();
        delete mCaptureFilter;
        mCaptureFilter = nullptr;
    }
    if (mGraph)
    {
        mGraph->Release();
        delete mGraph;
        mGraph = nullptr;
    }
}

CCaptureFilter* CCaptureDevice::CreateCaptureFilter()
{
    return nullptr;
}

CCaptureFilter* CVideoCaptureDevice::CreateCaptureFilter()
{
    return new CVideoCapture(mGraph, "Video Capture");
}

CCaptureFilter* CAudioCaptureDevice::CreateCaptureFilter()
{
    return new CAudioCapture(mGraph, "Audio Capture");
}

LONG CAudioCaptureDevice::GetAudioConnectorCount() const
{
    return Capture() ? Capture()->GetAudioConnectorCount() : 0;
}

CCaptureConnector* CAudioCaptureDevice::GetAudioConnector(LONG index) const
{
    return Capture() ? Capture()->GetAudioConnector(index) : nullptr;
}

CCaptureConnector* CAudioCaptureDevice::FindAudioConnector(const char* name) const
{
    return Capture() ? Capture()->FindAudioConnector(name) : nullptr;
}
