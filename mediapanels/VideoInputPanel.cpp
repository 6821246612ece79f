/*
 * Connects the dialog's controls to a video info controller, which does the showing and entering,
 * and routes the combo's selection change and the reset button to handlers.
 */
#include "mediapanels/VideoInputPanel.h"

#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

CVideoInputPanel::CVideoInputPanel(CWnd* parent) : CPanel(IDD_VIDEO_INPUT_PANEL, parent) {}

CString CVideoInputPanel::GetDetailedText(bool& ok)
{
    return mController.GetText(ok);
}

void CVideoInputPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_INPUT_ASPECT_COMBO, mAspectRatioCombo);
    DDX_Control(dx, IDC_INPUT_FRAME_RATE, mFrameRateText);
    DDX_Control(dx, IDC_INPUT_HEIGHT, mHeightText);
    DDX_Control(dx, IDC_INPUT_WIDTH, mWidthText);
}

BOOL CVideoInputPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    // The controls have windows only after the base call. A video set earlier could not be drawn
    // then, so Refresh follows as soon as the controller has them.
    mController.SetControls(&mWidthText, &mHeightText, &mFrameRateText, &mAspectRatioCombo);
    mController.Refresh();
    return TRUE;
}

BEGIN_MESSAGE_MAP(CVideoInputPanel, CPanel)
ON_CBN_SELCHANGE(IDC_INPUT_ASPECT_COMBO, OnSelchangeAspectRatio)
ON_BN_CLICKED(IDC_INPUT_RESET, OnReset)
END_MESSAGE_MAP()
