/*
 * Shares one video type among three parties: the type controller gets the type itself, and the two
 * sub-panels get its audio codec and its Windows Media codec. OnInitDialog creates both sub-panels
 * and lays them over the same area, and the type controller receives both windows. Resizing the
 * panel moves both through their locators.
 */
#include "mediapanels/AudioOutputPanel.h"

#include "mediapanels/Resource.h"

#include "mediamodel/VideoType.h"
#include "uikit/WindowsUtils.h"

CAudioOutputPanel::CAudioOutputPanel(unsigned long, CWnd* parent) : CPanel(IDD_AUDIO_OUTPUT_PANEL, parent)
{
    // The sub-panels keep their top left corner and follow the panel's size.
    for (CWindowLocator* locator : {&mAudioLocator, &mWmLocator})
    {
        locator->SetLeft(0);
        locator->SetRight(256);
        locator->SetTop(0);
        locator->SetBottom(256);
    }
}

void CAudioOutputPanel::SetVideoType(CVideoType* type)
{
    mTypeController.SetVideoType(type);
    mAudioPanel.SetAudioCodec(type ? &type->GetAudioCodec() : nullptr);
    mWmPanel.SetWmCodec(type ? &type->GetWmCodec() : nullptr);
}

CString CAudioOutputPanel::GetDetailedText(bool& ok)
{
    return mTypeController.GetText(ok);
}

BOOL CAudioOutputPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    // This class does not override DoDataExchange, so the combo is attached by hand, before the
    // controller uses it.
    mFileTypeCombo.SubclassDlgItem(IDC_FILE_TYPE_COMBO, this);
    mTypeController.SetControls(&mFileTypeCombo);
    mTypeController.SetWindows(&mAudioPanel, &mWmPanel);
    CWnd* area = GetDlgItem(IDC_CODEC_AREA);
    mAudioPanel.CreateInWindow(this);
    UWindowsUtils::ReplaceWindow(&mAudioPanel, area);
    mWmPanel.CreateInWindow(this);
    UWindowsUtils::ReplaceWindow(&mWmPanel, area);
    mAudioLocator.SetWindow(&mAudioPanel);
    mWmLocator.SetWindow(&mWmPanel);
    // Comes last, when the combo and both sub-panels exist.
    mTypeController.Refresh();
    return TRUE;
}

void CAudioOutputPanel::OnSize(UINT type, int cx, int cy)
{
    CPanel::OnSize(type, cx, cy);
    mAudioLocator.Move();
    mWmLocator.Move();
}

BEGIN_MESSAGE_MAP(CAudioOutputPanel, CPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE_COMBO, OnSelchangeFileType)
ON_WM_SIZE()
END_MESSAGE_MAP()
