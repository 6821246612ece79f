/*
 * Links the label, check boxes and key combo of a panel to the hot key controller. Clicks and
 * selection changes go through the message map to the controller's Enter methods, and OnInitDialog
 * hands over the attached controls before asking for the first refresh.
 */
#include "mediapanels/HotKeyPanel.h"

#include "mediapanels/Resource.h"

#include "ui/afx/DataExchange.h"

BEGIN_MESSAGE_MAP(CHotKeyPanel, CPanel)
ON_BN_CLICKED(IDC_HOT_KEY_CTL, OnCtl)
ON_BN_CLICKED(IDC_HOT_KEY_ALT, OnAlt)
ON_BN_CLICKED(IDC_HOT_KEY_SHIFT, OnShift)
ON_CBN_SELCHANGE(IDC_HOT_KEY_CODE, OnKeyCode)
END_MESSAGE_MAP()

CHotKeyPanel::CHotKeyPanel(CWnd* parent) : CPanel(IDD_HOT_KEY_PANEL, parent) {}

CHotKeyPanel::~CHotKeyPanel() = default;

void CHotKeyPanel::SetLabel(const char* label)
{
    // Null is stored as an empty text. The copy lets OnInitDialog fill a label whose window did
    // not exist yet.
    mLabelText = label ? label : "";
    if (mLabel.m_hWnd)
        mLabel.SetWindowText(mLabelText);
}

void CHotKeyPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_HOT_KEY_LABEL, mLabel);
    DDX_Control(dx, IDC_HOT_KEY_CTL, mCtl);
    DDX_Control(dx, IDC_HOT_KEY_ALT, mAlt);
    DDX_Control(dx, IDC_HOT_KEY_SHIFT, mShift);
    DDX_Control(dx, IDC_HOT_KEY_CODE, mKeyCombo);
}

BOOL CHotKeyPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mLabel.SetWindowText(mLabelText);
    mController.SetControls(&mCtl, &mAlt, &mShift, &mKeyCombo);
    mController.Refresh();
    return TRUE;
}

CString CHotKeyPanel::GetDetailedText(bool& complete)
{
    CString label;
    if (mLabel.m_hWnd)
        mLabel.GetWindowText(label);
    else
        label = mLabelText;
    // A label "Zoom" and a hot key of Ctl and F5 give "Zoom Ctl-F5".
    return label + " " + mController.GetText(complete);
}
