/*
 * Owns the two combos and the controller that works them; the panel itself keeps no copy of the
 * source or of the selection.
 */
#pragma once

// The capture device and input line of an audio source.

#include "mediapanels/AudioSourceController.h"
#include "mediapanels/Export.h"

#include "uikit/Panel.h"

class MEDIAPANELS_API CAudioSourcePanel : public CPanel
{
public:
    // The first argument is reserved.
    explicit CAudioSourcePanel(unsigned long reserved = 0, CWnd* parent = nullptr);

    // Can come before the dialog is created, since the controller holds the source until its
    // combos arrive.
    void SetAudioSource(CAudioSource* source) { mController.SetAudioSource(source); }
    CAudioSourceController& GetController() { return mController; }

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeDevice() { mController.EnterDevice(); }
    afx_msg void OnSelchangeConnector() { mController.EnterConnector(); }

    CAudioSourceController mController;
    CComboBox mDeviceCombo;
    CComboBox mConnectorCombo;

    DECLARE_MESSAGE_MAP()
};
