/*
 * Declares a dialog panel that owns its controls together with the two controllers that drive
 * them. The panel keeps no pointer to the codec or the output itself: the setters pass them to the
 * controllers. The codec controller works the codec combo, the quality slider and the two dialog
 * buttons; the output controller works the size, frame rate, aspect ratio, scaling and timecode
 * controls.
 */
#pragma once

// The video compressor with its quality and the output picture's size, frame rate, aspect ratio and
// scaling.

#include "mediapanels/Export.h"
#include "mediapanels/VideoCodecController.h"
#include "mediapanels/VideoOutputController.h"

#include "uikit/EntryCombo.h"
#include "uikit/EntryField.h"
#include "uikit/Panel.h"

class MEDIAPANELS_API CVideoCodecPanel : public CPanel
{
public:
    explicit CVideoCodecPanel(CWnd* parent = nullptr);

    // May be called before the dialog exists: the controller keeps the codec, and OnInitDialog
    // refreshes the controls once they are attached.
    void SetVideoCodec(CVideoCodec* codec) { mCodecController.SetVideoCodec(codec); }
    void SetVideoOutput(CVideoOutput* output) { mOutputController.SetVideoOutput(output); }
    CVideoCodecController& GetCodecController() { return mCodecController; }
    CVideoOutputController& GetOutputController() { return mOutputController; }

    // The codec's name, a blank and the output size ("%d x %d", empty while the input's size is kept).
    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeCodec() { mCodecController.EnterVideoCodec(); }
    afx_msg void OnAbout() { mCodecController.ShowAboutDialog(); }
    afx_msg void OnSettings() { mCodecController.ShowSettingsDialog(); }
    afx_msg void OnReleasedQuality(NMHDR*, LRESULT* result);
    afx_msg void OnKeepSize() { mOutputController.EnterKeepSize(); }
    afx_msg void OnKeepFrameRate() { mOutputController.EnterKeepFrameRate(); }
    afx_msg void OnSelchangeFrameRate() { mOutputController.EnterFrameRate(); }
    // Typed text is committed through the entry combo.
    afx_msg void OnEditchangeFrameRate() {}
    afx_msg void OnSelchangeAspectRatio() { mOutputController.EnterAspectRatio(); }
    // Empty like the frame rate's handler: text still being typed may be incomplete, such as the
    // "1" of "1.5".
    afx_msg void OnEditchangeAspectRatio() {}
    afx_msg void OnSelchangeScaling() { mOutputController.EnterScaling(); }
    afx_msg void OnRegulateTimecode() { mOutputController.EnterRegulateTimecode(); }

    // Declared ahead of the controls, so both controllers are destroyed after them; a controller's
    // destructor cannot count on the controls still being there.
    CVideoOutputController mOutputController;
    CVideoCodecController mCodecController;
    CStatic mScalingLabel;
    CStatic mAspectRatioLabel;
    CStatic mFrameRateLabel;
    CStatic mHeightLabel;
    CStatic mWidthLabel;
    CSliderCtrl mQualitySlider;
    CButton mRegulateTimecode;
    CComboBox mScalingCombo;
    CEntryCombo mAspectRatioCombo;
    CEntryCombo mFrameRateCombo;
    CButton mKeepFrameRate;
    CEntryField mHeightField;
    CEntryField mWidthField;
    CButton mKeepSize;
    CButton mSettingsButton;
    CButton mAboutButton;
    CComboBox mCodecCombo;

    DECLARE_MESSAGE_MAP()
};
