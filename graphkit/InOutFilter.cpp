#include "graphkit/InOutFilter.h"

CInOutFilter::CInOutFilter(CDirectShowGraph* graph, const char* name) : CDirectShowFilter(graph, name) {}

CInOutFilter::~CInOutFilter()
{
    delete mOutputPin;
    delete mInputPin;
}

void CInOutFilter::Release()
{
    if (mOutputPin)
        mOutputPin->Release();
    if (mInputPin)
        mInputPin->Release();
    CDirectShowFilter::Release();
}

void CInOutFilter::MakePins(const char* input, const char* output, const GUID& outputMajor)
{
    mInputPin = new CFilterPin(this, input, true);
    mOutputPin = new CFilterPin(this, output, false);
    mOutputPin->SetMediaType(outputMajor, GUID_NULL);
}
