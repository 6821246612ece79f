#include "graphkit/TeeFilter.h"

#include "graphkit/ComUtils.h"

#include "dshow/StreamControl.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

namespace
{
CFilterPin* OutputByName(CDirectShowFilter* filter, const char* name, const char* pinName)
{
    CFilterPin* pin = new CFilterPin(filter, name, false);
    pin->SearchTag(pinName, true);
    return pin;
}
} // namespace

CTeeFilter::CTeeFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mInputPin(new CFilterPin(this, "Input", true)),
      mPreviewPin(OutputByName(this, "Preview", "Output1")),
      mCapturePin(OutputByName(this, "Capture", "Output2"))
{
    mClassId = CLSID_InfTee;
}

CTeeFilter::~CTeeFilter()
{
    CTeeFilter::Release();
    delete mCapturePin;
    delete mPreviewPin;
    delete mInputPin;
}

bool CTeeFilter::Create()
{
    if (!CDirectShowFilter::Create())
    {
        Release();
        return false;
    }
    if (IPin* capture = mCapturePin->GetPin())
        mStreamControl = QueryFor<IAMStreamControl>(capture);
    return true;
}

void CTeeFilter::Release()
{
    SafeRelease(mStreamControl);
    mInputPin->Release();
    mPreviewPin->Release();
    mCapturePin->Release();
    CDirectShowFilter::Release();
}
