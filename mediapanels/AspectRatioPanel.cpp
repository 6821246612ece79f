#include "mediapanels/AspectRatioPanel.h"

#include "mediapanels/PreviewResource.h"
#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

BEGIN_MESSAGE_MAP(CAspectRatioPanel, CPanel)
ON_CBN_SELCHANGE(IDC_INPUT_ASPECT_RATIO, OnInputAspectRatioChosen)
ON_CBN_EDITCHANGE(IDC_INPUT_ASPECT_RATIO, OnEditChange)
ON_CBN_SELCHANGE(IDC_OUTPUT_ASPECT_RATIO, OnOutputAspectRatioChosen)
ON_CBN_EDITCHANGE(IDC_OUTPUT_ASPECT_RATIO, OnEditChange)
ON_CBN_SELCHANGE(IDC_SCALING_COMBO, OnScalingChosen)
ON_CBN_EDITCHANGE(IDC_SCALING_COMBO, OnEditChange)
ON_BN_CLICKED(IDC_RESET_ASPECT_RATIO, OnReset)
END_MESSAGE_MAP()

CAspectRatioPanel::CAspectRatioPanel(CWnd* parent) : CPanel(IDD_ASPECT_RATIO_PANEL, parent) {}

void CAspectRatioPanel::SetVideoInput(CVideoInfo* info)
{
    mInputController.SetVideoInfo(info);
}

void CAspectRatioPanel::SetVideoOutput(CVideoOutput* output)
{
    mOutputController.SetVideoOutput(output);
}

CString CAspectRatioPanel::GetDetailedText(bool&)
{
    return CString();
}

void CAspectRatioPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_SCALING_COMBO, mScalingCombo);
    DDX_Control(dx, IDC_OUTPUT_ASPECT_RATIO, mOutputAspectCombo);
    DDX_Control(dx, IDC_INPUT_ASPECT_RATIO, mInputAspectCombo);
}

BOOL CAspectRatioPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mInputController.SetControls(nullptr, nullptr, nullptr, &mInputAspectCombo);
    mOutputController.SetControls(nullptr, nullptr, nullptr, nullptr, nullptr, &mOutputAspectCombo,
                                  &mScalingCombo, nullptr);
    return TRUE;
}

void CAspectRatioPanel::OnInputAspectRatioChosen()
{
    mInputController.EnterAspectRatio();
}

void CAspectRatioPanel::OnOutputAspectRatioChosen()
{
    mOutputController.EnterAspectRatio();
}

void CAspectRatioPanel::OnScalingChosen()
{
    mOutputController.EnterScaling();
}

void CAspectRatioPanel::OnReset()
{
    mInputController.ResetAspectRatio();
}
