#pragma once

// The small panel beside the preview: the input aspect ratio with a Reset to the probed one, the output
// aspect ratio and the scaling mode, each driving the bound model object through its controller.

#include "mediapanels/Export.h"
#include "mediapanels/VideoInfoController.h"
#include "mediapanels/VideoOutputController.h"

#include "uikit/EntryCombo.h"
#include "uikit/Panel.h"

class CVideoInfo;
class CVideoOutput;

class MEDIAPANELS_API CAspectRatioPanel : public CPanel
{
public:
    explicit CAspectRatioPanel(CWnd* parent);

    // The input side's facts (its aspect ratio), the output (aspect ratio and scaling); null unbinds.
    void SetVideoInput(CVideoInfo* info);
    void SetVideoOutput(CVideoOutput* output);

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnInputAspectRatioChosen();
    afx_msg void OnOutputAspectRatioChosen();
    afx_msg void OnScalingChosen();
    // Typed text is taken when the combo commits it.
    afx_msg void OnEditChange() {}
    afx_msg void OnReset();

    CVideoInfoController mInputController;
    CVideoOutputController mOutputController;
    CEntryCombo mScalingCombo;
    CEntryCombo mOutputAspectCombo;
    CEntryCombo mInputAspectCombo;

    DECLARE_MESSAGE_MAP()
};
