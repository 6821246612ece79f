#pragma once

// A wrapper of a filter with one input pin (file writers, renderers).

#include "graphkit/DirectShowFilter.h"
#include "graphkit/FilterPin.h"

class GRAPHKIT_API CSinkFilter : public CDirectShowFilter
{
public:
    CSinkFilter(CDirectShowGraph* graph, const char* name);
    ~CSinkFilter() override;

    // The pin's IPin first, then the filter.
    void Release() override;

    // "Input", any type; borrowed.
    CFilterPin* GetInputPin() const { return mInputPin; }

protected:
    CFilterPin* mInputPin;
};
