#pragma once

// The Infinite Pin Tee of the capture inputs: "Preview" feeds the audio indicator, "Capture" the writer.
// The capture pin's stream control is held while the filter exists.

#include "graphkit/DirectShowFilter.h"
#include "graphkit/FilterPin.h"

struct IAMStreamControl;

class GRAPHKIT_API CTeeFilter : public CDirectShowFilter
{
public:
    CTeeFilter(CDirectShowGraph* graph, const char* name);
    ~CTeeFilter() override;

    // On failure released again; a capture pin without stream control does not fail it.
    bool Create() override;
    void Release() override;

    CFilterPin* GetInputPin() const { return mInputPin; }
    CFilterPin* GetPreviewPin() const { return mPreviewPin; }
    CFilterPin* GetCapturePin() const { return mCapturePin; }

protected:
    CFilterPin* mInputPin;
    CFilterPin* mPreviewPin;
    CFilterPin* mCapturePin;
    IAMStreamControl* mStreamControl = nullptr;
};
