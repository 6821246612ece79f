#include "graphkit/PulseRegulatorWrapper.h"

#include "graphkit/ComUtils.h"

#include "filters/timingfilters/timingfilters.h"

using graphkit::QueryFor;
using graphkit::SafeRelease;

CPulseRegulatorWrapper::CPulseRegulatorWrapper(CDirectShowGraph* graph, const char* name)
    : CInOutFilter(graph, name)
{
    mClassId = CLSID_PulseRegulatorFilter;
    MakePins("Video In", "Video Out", MEDIATYPE_Video);
}

CPulseRegulatorWrapper::~CPulseRegulatorWrapper()
{
    CPulseRegulatorWrapper::Release();
}

bool CPulseRegulatorWrapper::Create()
{
    if (!CDirectShowFilter::Create())
        return false;
    mRegulator = QueryFor<IPulseRegulator>(mFilter);
    if (!mRegulator)
        return false;
    mRegulator->SetFrameRate(mFrameRate);
    mRegulator->SetRegulate(mRegulate);
    return true;
}

void CPulseRegulatorWrapper::Release()
{
    SafeRelease(mRegulator);
    CInOutFilter::Release();
}
