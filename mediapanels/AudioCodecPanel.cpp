/*
 * Joins the dialog's combos, labels and radio buttons to the codec controller, while the monitor
 * is given the same codec. User choices arrive through the message map and go straight to the
 * controller's Enter methods. The control members get their windows in DoDataExchange, during the
 * base OnInitDialog, and only then does the controller receive their addresses. A codec may be set
 * before or after that point.
 */
#include "mediapanels/AudioCodecPanel.h"

#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

CAudioCodecPanel::CAudioCodecPanel(unsigned long, CWnd* parent) : CPanel(IDD_AUDIO_CODEC_PANEL, parent) {}

void CAudioCodecPanel::SetAudioCodec(CAudioCodec* codec)
{
    mController.SetAudioCodec(codec);
    mMonitor.SetAudioCodec(codec);
}

void CAudioCodecPanel::ShowCompressorChoice(bool show)
{
    const int command = show ? SW_SHOW : SW_HIDE;
    // A member has no window until the dialog is created. A call before then does nothing and is
    // not remembered, so it must be repeated after creation.
    if (mCodecLabel.m_hWnd)
        mCodecLabel.ShowWindow(command);
    if (mCodecCombo.m_hWnd)
        mCodecCombo.ShowWindow(command);
}

CString CAudioCodecPanel::GetDetailedText(bool& ok)
{
    return mController.GetText(ok);
}

void CAudioCodecPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_AUDIO_CODEC_LABEL, mCodecLabel);
    DDX_Control(dx, IDC_AUDIO_CODEC_COMBO, mCodecCombo);
    // The template creates this box without WS_VISIBLE, but its entry must stay, because
    // DDX_Control needs a control with this ID.
    DDX_Control(dx, IDC_AUDIO_KEEP_ORIGINAL, mKeepAttributes);
    DDX_Control(dx, IDC_AUDIO_RATE_COMBO, mSampleRateCombo);
    DDX_Control(dx, IDC_AUDIO_STEREO, mStereoButton);
    DDX_Control(dx, IDC_AUDIO_MONO, mMonoButton);
    DDX_Control(dx, IDC_AUDIO_BITS_LABEL, mBitsLabel);
    DDX_Control(dx, IDC_AUDIO_BITS_COMBO, mBitsCombo);
    DDX_Control(dx, IDC_AUDIO_BITRATE_LABEL, mBitrateLabel);
    DDX_Control(dx, IDC_AUDIO_BITRATE_COMBO, mBitrateCombo);
}

BOOL CAudioCodecPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mController.SetControls(&mCodecCombo, &mSampleRateCombo, &mBitsCombo, &mStereoButton, &mMonoButton,
                            &mBitrateCombo);
    mController.SetStatics(&mBitsLabel, &mBitrateLabel);
    // A codec bound before the controls existed is shown now.
    mController.Refresh();
    return TRUE;
}

BEGIN_MESSAGE_MAP(CAudioCodecPanel, CPanel)
ON_CBN_SELCHANGE(IDC_AUDIO_CODEC_COMBO, OnSelchangeCodec)
ON_CBN_SELCHANGE(IDC_AUDIO_RATE_COMBO, OnSelchangeSampleRate)
ON_CBN_SELCHANGE(IDC_AUDIO_BITS_COMBO, OnSelchangeBits)
ON_CBN_SELCHANGE(IDC_AUDIO_BITRATE_COMBO, OnSelchangeBitrate)
ON_BN_CLICKED(IDC_AUDIO_STEREO, OnStereo)
ON_BN_CLICKED(IDC_AUDIO_MONO, OnMono)
ON_BN_CLICKED(IDC_AUDIO_KEEP_ORIGINAL, OnKeepAttributes)
END_MESSAGE_MAP()
