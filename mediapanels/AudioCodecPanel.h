#pragma once

// The output audio codec on a panel: compressor, sample rate, stereo or mono, resolution and bit rate,
// kept to what the compressor makes by the codec monitor.

#include "mediapanels/AudioCodecController.h"
#include "mediapanels/AudioCodecMonitor.h"
#include "mediapanels/Export.h"

#include "uikit/Panel.h"

class MEDIAPANELS_API CAudioCodecPanel : public CPanel
{
public:
    // The first argument is reserved.
    explicit CAudioCodecPanel(unsigned long reserved = 0, CWnd* parent = nullptr);

    // The controller and the monitor watch the same codec.
    void SetAudioCodec(CAudioCodec* codec);
    // The "Compressor" label and the codec combo.
    void ShowCompressorChoice(bool show);
    CAudioCodecController& GetController() { return mController; }

    CString GetDetailedText(bool& ok) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeCodec() { mController.EnterAudioCodec(); }
    afx_msg void OnSelchangeSampleRate() { mController.EnterSampleRate(); }
    afx_msg void OnSelchangeBits() { mController.EnterBitsPerSample(); }
    afx_msg void OnSelchangeBitrate() { mController.EnterBitrate(); }
    afx_msg void OnStereo() { mController.EnterStereo(); }
    afx_msg void OnMono() { mController.EnterMono(); }
    afx_msg void OnKeepAttributes() {}

    CAudioCodecController mController;
    CAudioCodecMonitor mMonitor;
    CStatic mCodecLabel;
    CComboBox mCodecCombo;
    CButton mKeepAttributes;
    CComboBox mSampleRateCombo;
    CButton mStereoButton;
    CButton mMonoButton;
    CStatic mBitsLabel;
    CComboBox mBitsCombo;
    CStatic mBitrateLabel;
    CComboBox mBitrateCombo;

    DECLARE_MESSAGE_MAP()
};
