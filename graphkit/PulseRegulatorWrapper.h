#pragma once

// The pulse regulator as the writers' "Pulse Regulator": frames put on the grid of the frame rate (0:
// the input's rate), handed to its IPulseRegulator at Create.

#include "graphkit/InOutFilter.h"

struct IPulseRegulator;

class GRAPHKIT_API CPulseRegulatorWrapper : public CInOutFilter
{
public:
    CPulseRegulatorWrapper(CDirectShowGraph* graph, const char* name);
    ~CPulseRegulatorWrapper() override;

    void SetFrameRate(double frameRate) { mFrameRate = frameRate; }

    bool Create() override;
    void Release() override;

protected:
    IPulseRegulator* mRegulator = nullptr;
    double mFrameRate = 0.0;
    bool mRegulate = true;
};
