#pragma once

// A wrapper of a filter with one input and one output pin (decoders, encoders, converters). The subclass's
// constructor makes the two pin descriptions; the stages connect any of them through GetInputPin and
// GetOutputPin without knowing the concrete class.

#include "graphkit/DirectShowFilter.h"
#include "graphkit/FilterPin.h"

class GRAPHKIT_API CInOutFilter : public CDirectShowFilter
{
public:
    CInOutFilter(CDirectShowGraph* graph, const char* name);
    ~CInOutFilter() override;

    // The output pin's IPin, then the input pin's, then the filter.
    void Release() override;

    // Borrowed; null until the subclass's constructor has made them.
    virtual CFilterPin* GetInputPin() { return mInputPin; }
    virtual CFilterPin* GetOutputPin() { return mOutputPin; }

protected:
    // For the subclass's constructor: the input of any type and the output of a major type (GUID_NULL:
    // any), found by media type.
    void MakePins(const char* input, const char* output, const GUID& outputMajor);

    CFilterPin* mInputPin = nullptr;
    CFilterPin* mOutputPin = nullptr;
};
