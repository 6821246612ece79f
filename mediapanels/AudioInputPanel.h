/*
 * A thin panel that owns the controls and the controller that fills them; it has no message map of
 * its own, as there is nothing for the user to enter.
 */
#pragma once

// The facts of the input's sound, shown read-only.

#include "mediapanels/AudioInfoController.h"
#include "mediapanels/Export.h"

#include "uikit/Panel.h"

class MEDIAPANELS_API CAudioInputPanel : public CPanel
{
public:
    explicit CAudioInputPanel(CWnd* parent = nullptr);

    // May be called before the dialog exists.
    void SetAudioInfo(CAudioInfo* info) { mController.SetAudioInfo(info); }
    CAudioInfoController& GetController() { return mController; }

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    CAudioInfoController mController;
    CStatic mSampleRateText;
    CButton mStereoButton;
    CButton mMonoButton;
    CStatic mBitsText;
};
