#pragma once

// The scaling page: the input aspect ratio (or the stream's), the output aspect ratio (or the input's),
// each one of the usual ratios or a typed one, and the scaling mode.

#include "filters/common/SettingsPropertyPage.h"

#include "corekit/VideoScaling.h"

class CScalingPropertyPage : public CSettingsPropertyPage
{
public:
    explicit CScalingPropertyPage(LPUNKNOWN outer);

protected:
    void ReadSettings() override;
    void WriteSettings() override;
    void FillControls() override;
    void ShowValues() override;
    bool Command(int id, int code) override;

private:
    // The controls of one aspect ratio: its check box, label, list and edit; whether the ratio comes from
    // elsewhere.
    struct SAspect
    {
        int check;
        int label;
        int list;
        int edit;
        bool automatic;
        double value;
    };
    // The list's row and the edit for the value; the three controls hidden while it is automatic.
    void ShowAspect(const SAspect& aspect);
    bool AspectCommand(SAspect& aspect, int id, int code);

    SAspect mInput;
    SAspect mOutput;
    TVideoScaling mScaling = VideoScalingScaleToFit;
};
