/*
 * Connects a slide panel's dialog controls with two controllers, one for the slide and one for the
 * show. DoDataExchange attaches the control members, OnInitDialog hands their addresses to the
 * controllers and refreshes both, and the message map then forwards picks and clicks.
 */
#include "mediapanels/SlideInfoPanel.h"

#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

// Picks from the combo lists pass through here; typed text reaches the controllers as
// MessageEntryCommitted.
BEGIN_MESSAGE_MAP(CSlideInfoPanel, CPanel)
ON_CBN_SELCHANGE(IDC_ASPECT_RATIO_COMBO, OnAspectRatio)
ON_CBN_SELCHANGE(IDC_SLIDE_DURATION_COMBO, OnDuration)
ON_BN_CLICKED(IDC_SLIDE_MANUAL, OnManual)
ON_BN_CLICKED(IDC_SLIDE_AUTOMATIC, OnAutomatic)
END_MESSAGE_MAP()

CSlideInfoPanel::CSlideInfoPanel(CWnd* parent) : CPanel(IDD_SLIDE_INFO_PANEL, parent) {}

CSlideInfoPanel::~CSlideInfoPanel() = default;

void CSlideInfoPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_SLIDE_PICTURE, mPicture);
    DDX_Control(dx, IDC_ASPECT_RATIO_COMBO, mAspectCombo);
    DDX_Control(dx, IDC_SLIDE_MANUAL, mManual);
    DDX_Control(dx, IDC_SLIDE_AUTOMATIC, mAutomatic);
    DDX_Control(dx, IDC_SLIDE_DURATION_COMBO, mDurationCombo);
}

BOOL CSlideInfoPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    // The controls need their windows by now, since SetControls measures the picture window's
    // rectangle.
    mSlideController.SetControls(&mPicture, &mAspectCombo);
    mShowController.SetControls(&mAutomatic, &mManual, &mDurationCombo);
    // What was bound before the panel was made shows now.
    mSlideController.Refresh();
    mShowController.Refresh();
    return TRUE;
}

CString CSlideInfoPanel::GetDetailedText(bool& complete)
{
    return mShowController.GetText(complete);
}

CSlideShowPanel::CSlideShowPanel(CWnd* parent) : CPanel(IDD_SLIDE_SHOW_PANEL, parent) {}

CSlideShowPanel::~CSlideShowPanel() = default;

CString CSlideShowPanel::GetDetailedText(bool& /*complete*/)
{
    return "";
}
