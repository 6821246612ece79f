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
