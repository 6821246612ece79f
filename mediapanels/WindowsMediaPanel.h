/*
 * Declares a dialog panel that owns its controls and two controllers, one for the codec and one
 * for the output picture. Each message handler passes one user action to one controller method, so
 * the rules for values lie in the controllers and not here. The owner supplies the codec and the
 * output through the setters.
 */
#pragma once

// The Windows Media format version and profile. The output picture's controls are in the templates but
// hidden, and the output controller is given none of them: the profile decides size and rate.

#include "mediapanels/Export.h"
#include "mediapanels/VideoOutputController.h"
#include "mediapanels/WindowsMediaController.h"

#include "uikit/EntryCombo.h"
#include "uikit/EntryField.h"
#include "uikit/Panel.h"

// The codec may be set before or after the window is created, since OnInitDialog refreshes the
// controller once the combos exist.
class MEDIAPANELS_API CWindowsMediaPanel : public CPanel
{
public:
    // audio: the profiles without video are offered.
    explicit CWindowsMediaPanel(bool audio = false, CWnd* parent = nullptr);

    void SetWmCodec(CWmCodec* codec) { mWmController.SetWmCodec(codec); }
    void SetVideoOutput(CVideoOutput* output) { mOutputController.SetVideoOutput(output); }
    // Use the reference and not a copy: a copy would keep pointers to this panel's combos. It is
    // valid as long as the panel.
    CWindowsMediaController& GetWmController() { return mWmController; }

    // The profile's name.
    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    // The combo's selection has already changed when this is called, so the controller reads the
    // new version from it.
    afx_msg void OnSelchangeVersion() { mWmController.EnterVersion(); }
    afx_msg void OnSelchangeProfile() { mWmController.EnterProfile(); }
    afx_msg void OnSelectProfile() { mWmController.PromptProfile(); }
    afx_msg void OnPreviousProfile() { mWmController.PreviousProfile(); }
    afx_msg void OnNextProfile() { mWmController.NextProfile(); }
    afx_msg void OnKeepSize() { mOutputController.EnterKeepSize(); }
    afx_msg void OnKeepFrameRate() { mOutputController.EnterKeepFrameRate(); }
    afx_msg void OnSelchangeFrameRate() { mOutputController.EnterFrameRate(); }
    afx_msg void OnEditchangeFrameRate() { mOutputController.EnterFrameRateByEditing(); }
    afx_msg void OnSelchangeAspectRatio() { mOutputController.EnterAspectRatio(); }
    afx_msg void OnEditchangeAspectRatio() { mOutputController.EnterAspectRatioByEditing(); }
    afx_msg void OnSelchangeScaling() { mOutputController.EnterScaling(); }
    afx_msg void OnRegulateTimecode() { mOutputController.EnterRegulateTimecode(); }

    CVideoOutputController mOutputController;
    // Holds plain pointers to the control members below once OnInitDialog has run, so it must not
    // be used after the panel is gone.
    CWindowsMediaController mWmController;
    CStatic mProfileName;
    CButton mNextButton;
    CButton mPreviousButton;
    CButton mSelectButton;
    CStatic mFrameRateLabel;
    CStatic mHeightLabel;
    CStatic mWidthLabel;
    CButton mRegulateTimecode;
    CEntryCombo mScalingCombo;
    CEntryCombo mAspectRatioCombo;
    CEntryCombo mFrameRateCombo;
    CButton mKeepFrameRate;
    CEntryField mHeightField;
    CEntryField mWidthField;
    CButton mKeepSize;
    CComboBox mProfileCombo;
    CComboBox mVersionCombo;

    DECLARE_MESSAGE_MAP()
};
