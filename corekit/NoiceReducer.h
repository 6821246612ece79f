#pragma once

#include "corekit/Export.h"
#include "corekit/VideoProcessor.h"

// Removes single-pixel impulse noise from the luminance of a frame, in place: a sample standing out from
// its four neighbours by more than 16 in the same direction becomes their mean. Chroma is never changed.
class COREKIT_API CNoiceReducer : public CVideoProcessor
{
public:
    CNoiceReducer() = default;
    ~CNoiceReducer() override = default;

    void Process();
    void ProcessY();
    void ProcessU() {}
    void ProcessV() {}
    void ProcessData(unsigned char& sample, unsigned char left, unsigned char right, unsigned char up,
                     unsigned char down);
};
