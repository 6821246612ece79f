/*
 * Sets up a video codec dialog and joins its controls to a codec controller and an output
 * controller. Creation has a fixed order: the data exchange attaches the members to their windows,
 * SetControls and SetStatics pass them on, and Refresh fills them. From then on the message map
 * sends the user's actions to handlers that call a controller or, for edit changes, do nothing.
 */
#include "mediapanels/VideoCodecPanel.h"

#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"
#include "ui/CommCtrl.h"

CVideoCodecPanel::CVideoCodecPanel(CWnd* parent) : CPanel(IDD_VIDEO_CODEC_PANEL, parent) {}

CString CVideoCodecPanel::GetDetailedText(bool& ok)
{
    // The first result is copied into the CString before the second GetText runs, so the two calls
    // need no separate buffers.
    CString text = mCodecController.GetText(ok);
    text += " ";
    text += mOutputController.GetText(ok);
    return text;
}

void CVideoCodecPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_SCALING_LABEL, mScalingLabel);
    DDX_Control(dx, IDC_ASPECT_RATIO_LABEL, mAspectRatioLabel);
    DDX_Control(dx, IDC_FRAME_RATE_LABEL, mFrameRateLabel);
    DDX_Control(dx, IDC_HEIGHT_LABEL, mHeightLabel);
    DDX_Control(dx, IDC_WIDTH_LABEL, mWidthLabel);
    DDX_Control(dx, IDC_QUALITY_SLIDER, mQualitySlider);
    DDX_Control(dx, IDC_REGULATE_TIMECODE, mRegulateTimecode);
    DDX_Control(dx, IDC_SCALING_COMBO, mScalingCombo);
    DDX_Control(dx, IDC_ASPECT_RATIO_COMBO, mAspectRatioCombo);
    DDX_Control(dx, IDC_FRAME_RATE_COMBO, mFrameRateCombo);
    DDX_Control(dx, IDC_KEEP_FRAME_RATE, mKeepFrameRate);
    DDX_Control(dx, IDC_HEIGHT_FIELD, mHeightField);
    DDX_Control(dx, IDC_WIDTH_FIELD, mWidthField);
    DDX_Control(dx, IDC_KEEP_SIZE, mKeepSize);
    DDX_Control(dx, IDC_CODEC_SETTINGS, mSettingsButton);
    DDX_Control(dx, IDC_CODEC_ABOUT, mAboutButton);
    DDX_Control(dx, IDC_CODEC_COMBO, mCodecCombo);
}

BOOL CVideoCodecPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mCodecController.SetControls(&mCodecCombo, &mAboutButton, &mSettingsButton, &mQualitySlider);
    mOutputController.SetControls(&mKeepSize, &mWidthField, &mHeightField, &mKeepFrameRate, &mFrameRateCombo,
                                  &mAspectRatioCombo, &mScalingCombo, &mRegulateTimecode);
    // The scaling and aspect ratio labels are attached in DoDataExchange too, but the output
    // controller is not given them.
    mOutputController.SetStatics(&mWidthLabel, &mHeightLabel, &mFrameRateLabel);
    // What was bound before the controls existed is shown now.
    mCodecController.Refresh();
    mOutputController.Refresh();
    return TRUE;
}

// NM_RELEASEDCAPTURE comes when the mouse lets go of the slider, so a drag sets the quality once,
// at its final position, and not at each step on the way.
void CVideoCodecPanel::OnReleasedQuality(NMHDR*, LRESULT* result)
{
    mCodecController.EnterQuality();
    *result = 0;
}

// The width and height fields have no entries here; the panel's part in them ends with handing
// them to the output controller.
BEGIN_MESSAGE_MAP(CVideoCodecPanel, CPanel)
ON_CBN_SELCHANGE(IDC_CODEC_COMBO, OnSelchangeCodec)
ON_BN_CLICKED(IDC_CODEC_ABOUT, OnAbout)
ON_BN_CLICKED(IDC_CODEC_SETTINGS, OnSettings)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_QUALITY_SLIDER, OnReleasedQuality)
ON_BN_CLICKED(IDC_KEEP_SIZE, OnKeepSize)
ON_BN_CLICKED(IDC_KEEP_FRAME_RATE, OnKeepFrameRate)
ON_CBN_SELCHANGE(IDC_FRAME_RATE_COMBO, OnSelchangeFrameRate)
ON_CBN_EDITCHANGE(IDC_FRAME_RATE_COMBO, OnEditchangeFrameRate)
ON_CBN_SELCHANGE(IDC_ASPECT_RATIO_COMBO, OnSelchangeAspectRatio)
ON_CBN_EDITCHANGE(IDC_ASPECT_RATIO_COMBO, OnEditchangeAspectRatio)
ON_CBN_SELCHANGE(IDC_SCALING_COMBO, OnSelchangeScaling)
ON_BN_CLICKED(IDC_REGULATE_TIMECODE, OnRegulateTimecode)
END_MESSAGE_MAP()
