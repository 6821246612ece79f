/*
 * Puts a video page and an audio page into one tab control and binds them to the same input. The
 * tab control is attached first, since both pages are created inside it; after that, selection
 * changes switch pages and size changes lay them out again.
 */
#include "mediapanels/InputPanel.h"

#include "mediapanels/Resource.h"
#include "mediapanels/TabPages.h"

#include "mediamodel/VideoInput.h"
#include "ui/afx/DataExchange.h"
#include "ui/CommCtrl.h"

CInputPanel::CInputPanel(CWnd* parent) : CPanel(IDD_INPUT_PANEL, parent) {}

void CInputPanel::SetVideoInput(CVideoInput* input)
{
    // The pages receive the addresses of the input's own parts, not copies made here.
    mVideoPanel.SetVideoInfo(input ? &input->GetVideoInfo() : nullptr);
    mAudioPanel.SetAudioInfo(input ? &input->GetAudioInfo() : nullptr);
}

void CInputPanel::DisplayWindow()
{
    UTabPages::Display(mTabs, mVideoPanel, mAudioPanel);
}

CString CInputPanel::GetDetailedText(bool&)
{
    return "";
}

void CInputPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_INPUT_TABS, mTabs);
}

BOOL CInputPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mTabs.InsertItem(0, "Video");
    mTabs.InsertItem(1, "Audio");
    mVideoPanel.CreateInWindow(&mTabs);
    mAudioPanel.CreateInWindow(&mTabs);
    // Inserting tabs sends no selection notice, so the first page has to be shown explicitly.
    DisplayWindow();
    return TRUE;
}

void CInputPanel::OnSelchangeTabs(NMHDR*, LRESULT* result)
{
    DisplayWindow();
    *result = 0;
}

void CInputPanel::OnSize(UINT type, int cx, int cy)
{
    CPanel::OnSize(type, cx, cy);
    UTabPages::Fill(*this, mTabs, mVideoPanel, mAudioPanel);
}

BEGIN_MESSAGE_MAP(CInputPanel, CPanel)
ON_NOTIFY(TCN_SELCHANGE, IDC_INPUT_TABS, OnSelchangeTabs)
ON_WM_SIZE()
END_MESSAGE_MAP()
