/*
 * Attaches the input panel's four controls during the base OnInitDialog, then hands them to the
 * controller and refreshes, so that a stream bound earlier is shown.
 */
#include "mediapanels/AudioInputPanel.h"

#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

CAudioInputPanel::CAudioInputPanel(CWnd* parent) : CPanel(IDD_AUDIO_INPUT_PANEL, parent) {}

CString CAudioInputPanel::GetDetailedText(bool& ok)
{
    return mController.GetText(ok);
}

void CAudioInputPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_AUDIO_RATE_TEXT, mSampleRateText);
    DDX_Control(dx, IDC_AUDIO_STEREO, mStereoButton);
    DDX_Control(dx, IDC_AUDIO_MONO, mMonoButton);
    DDX_Control(dx, IDC_AUDIO_BITS_TEXT, mBitsText);
}

BOOL CAudioInputPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mController.SetControls(&mSampleRateText, &mStereoButton, &mMonoButton, &mBitsText);
    // SetControls only stores the pointers, so the first drawing happens here.
    mController.Refresh();
    return TRUE;
}
