#include "graphkit/SinkFilter.h"

CSinkFilter::CSinkFilter(CDirectShowGraph* graph, const char* name)
    : CDirectShowFilter(graph, name), mInputPin(new CFilterPin(this, "Input", true))
{
}

CSinkFilter::~CSinkFilter()
{
    delete mInputPin;
}

void CSinkFilter::Release()
{
    mInputPin->Release();
    CDirectShowFilter::Release();
}
