#include "graphkit/InputFilter.h"

CInputFilter::CInputFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mOutputPin(new CFilterPin(this, "Output", false))
{
}

CInputFilter::~CInputFilter()
{
    delete mOutputPin;
}

void CInputFilter::Release()
{
    mOutputPin->Release();
    CDirectShowFilter::Release();
}
