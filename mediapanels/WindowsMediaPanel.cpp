/*
 * Runs the dialog side of the Windows Media settings: it attaches the control members to the
 * template's windows, lends the version and profile controls to the controller and routes the
 * user's actions to the handlers. The controller does the work on the codec.
 */
#include "mediapanels/WindowsMediaPanel.h"

#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

CWindowsMediaPanel::CWindowsMediaPanel(bool audio, CWnd* parent)
    : CPanel(IDD_WINDOWS_MEDIA_PANEL, parent), mWmController(audio)
{
}

CString CWindowsMediaPanel::GetDetailedText(bool& ok)
{
    return mWmController.GetText(ok);
}

void CWindowsMediaPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    // These calls tie each member to its window, so the members cannot be used as controls before
    // the exchange has run.
    DDX_Control(dx, IDC_WM_PROFILE_NAME, mProfileName);
    DDX_Control(dx, IDC_WM_NEXT_PROFILE, mNextButton);
    DDX_Control(dx, IDC_WM_PREVIOUS_PROFILE, mPreviousButton);
    DDX_Control(dx, IDC_WM_SELECT_PROFILE, mSelectButton);
    DDX_Control(dx, IDC_FRAME_RATE_LABEL, mFrameRateLabel);
    DDX_Control(dx, IDC_HEIGHT_LABEL, mHeightLabel);
    DDX_Control(dx, IDC_WIDTH_LABEL, mWidthLabel);
    DDX_Control(dx, IDC_REGULATE_TIMECODE, mRegulateTimecode);
    DDX_Control(dx, IDC_SCALING_COMBO, mScalingCombo);
    DDX_Control(dx, IDC_ASPECT_RATIO_COMBO, mAspectRatioCombo);
    DDX_Control(dx, IDC_FRAME_RATE_COMBO, mFrameRateCombo);
    DDX_Control(dx, IDC_KEEP_FRAME_RATE, mKeepFrameRate);
    DDX_Control(dx, IDC_HEIGHT_FIELD, mHeightField);
    DDX_Control(dx, IDC_WIDTH_FIELD, mWidthField);
    DDX_Control(dx, IDC_KEEP_SIZE, mKeepSize);
    DDX_Control(dx, IDC_WM_PROFILE_COMBO, mProfileCombo);
    DDX_Control(dx, IDC_WM_VERSION_COMBO, mVersionCombo);
}

BOOL CWindowsMediaPanel::OnInitDialog()
{
    // The base comes first because its initialization runs the data exchange that attaches the
    // combos used below.
    CPanel::OnInitDialog();
    // Profile names are long.
    mProfileCombo.SetDroppedWidth(320);
    mWmController.SetControls(&mVersionCombo, &mProfileCombo);
    mWmController.SetProfileControls(&mProfileName, &mSelectButton, &mPreviousButton, &mNextButton);
    // A codec set before the window existed found no combos to fill, so the lists are filled now.
    mWmController.Refresh();
    return TRUE;
}

// Windows sends the selection change only for a user's choice, not for SetCurSel, so the
// controller's reflecting does not come back here as new input.
BEGIN_MESSAGE_MAP(CWindowsMediaPanel, CPanel)
ON_CBN_SELCHANGE(IDC_WM_VERSION_COMBO, OnSelchangeVersion)
ON_CBN_SELCHANGE(IDC_WM_PROFILE_COMBO, OnSelchangeProfile)
ON_BN_CLICKED(IDC_WM_SELECT_PROFILE, OnSelectProfile)
ON_BN_CLICKED(IDC_WM_PREVIOUS_PROFILE, OnPreviousProfile)
ON_BN_CLICKED(IDC_WM_NEXT_PROFILE, OnNextProfile)
ON_BN_CLICKED(IDC_KEEP_SIZE, OnKeepSize)
ON_BN_CLICKED(IDC_KEEP_FRAME_RATE, OnKeepFrameRate)
ON_CBN_SELCHANGE(IDC_FRAME_RATE_COMBO, OnSelchangeFrameRate)
ON_CBN_EDITCHANGE(IDC_FRAME_RATE_COMBO, OnEditchangeFrameRate)
ON_CBN_SELCHANGE(IDC_ASPECT_RATIO_COMBO, OnSelchangeAspectRatio)
ON_CBN_EDITCHANGE(IDC_ASPECT_RATIO_COMBO, OnEditchangeAspectRatio)
ON_CBN_SELCHANGE(IDC_SCALING_COMBO, OnSelchangeScaling)
ON_BN_CLICKED(IDC_REGULATE_TIMECODE, OnRegulateTimecode)
END_MESSAGE_MAP()
