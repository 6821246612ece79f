/*
 * Builds a dialog panel whose tab control hosts an input page and an output page, filling both
 * once at initialisation and then switching or refitting the pages on selection and size messages.
 */
#include "mediapanels/VideoConvertPanel.h"

#include "mediapanels/Resource.h"
#include "mediapanels/TabPages.h"

#include "ui/afx/DataExchange.h"
#include "ui/CommCtrl.h"

CVideoConvertPanel::CVideoConvertPanel(CWnd* parent) : CPanel(IDD_VIDEO_CONVERT_PANEL, parent) {}

void CVideoConvertPanel::DisplayWindow()
{
    UTabPages::Display(mTabs, mInputPanel, mOutputPanel);
}

CString CVideoConvertPanel::GetDetailedText(bool&)
{
    return "";
}

void CVideoConvertPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_VIDEO_CONVERT_TABS, mTabs);
}

BOOL CVideoConvertPanel::OnInitDialog()
{
    // The base call runs the data exchange that attaches mTabs to its window, which InsertItem and
    // both CreateInWindow calls need.
    CPanel::OnInitDialog();
    mTabs.InsertItem(0, "Input");
    mTabs.InsertItem(1, "Output");
    mInputPanel.CreateInWindow(&mTabs);
    mOutputPanel.CreateInWindow(&mTabs);
    // Inserting tabs sends no TCN_SELCHANGE, so the first page is shown by a direct call.
    DisplayWindow();
    return TRUE;
}

void CVideoConvertPanel::OnSelchangeTabs(NMHDR*, LRESULT* result)
{
    DisplayWindow();
    *result = 0;
}

void CVideoConvertPanel::OnSize(UINT type, int cx, int cy)
{
    CPanel::OnSize(type, cx, cy);
    UTabPages::Fill(*this, mTabs, mInputPanel, mOutputPanel);
}

BEGIN_MESSAGE_MAP(CVideoConvertPanel, CPanel)
ON_NOTIFY(TCN_SELCHANGE, IDC_VIDEO_CONVERT_TABS, OnSelchangeTabs)
ON_WM_SIZE()
END_MESSAGE_MAP()
