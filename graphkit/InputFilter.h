#pragma once

// A wrapper of a filter with one output pin (file sources, capture filters, the still-pictures source).

#include "graphkit/DirectShowFilter.h"
#include "graphkit/FilterPin.h"

class GRAPHKIT_API CInputFilter : public CDirectShowFilter
{
public:
    CInputFilter(CDirectShowGraph* graph, const char* name);
    ~CInputFilter() override;

    // The pin's IPin first, then the filter.
    void Release() override;

    // "Output", any type; borrowed.
    CFilterPin* GetOutputPin() const { return mOutputPin; }

protected:
    CFilterPin* mOutputPin;
};
