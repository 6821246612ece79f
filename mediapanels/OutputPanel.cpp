/*
 * Shows the codec panels that fit the container of a bound CVideoType. SetVideoType hands the
 * type's parts to the panels and listens to the type; a change of its splitter type comes back
 * through Respond, which calls DisplayWindow to switch the visible panels. The type can be bound
 * before or after the windows exist, as both SetVideoType and OnInitDialog end in DisplayWindow.
 */
#include "mediapanels/OutputPanel.h"

#include "mediapanels/Resource.h"

#include "mediamodel/MediaTypes.h"
#include "mediamodel/ModelCodes.h"
#include "mediamodel/VideoType.h"
#include "ui/afx/DataExchange.h"
#include "ui/CommCtrl.h"
#include "uikit/WindowsUtils.h"

COutputPanel::COutputPanel(CWnd* parent) : CPanel(IDD_OUTPUT_PANEL, parent) {}

COutputPanel::~COutputPanel()
{
    // Ends the listening so the type does not notify a destroyed panel. The type is borrowed and
    // must still exist here, or have been unbound with null before.
    if (mType)
        mType->RemoveListener(this);
}

void COutputPanel::SetVideoType(CVideoType* type)
{
    // Binding the same type again does not add a second listener, yet the panels below are still
    // handed their codecs anew.
    if (type != mType)
    {
        if (mType)
            mType->RemoveListener(this);
        mType = type;
        if (mType)
            mType->AddListener(this);
    }
    mTypeController.SetVideoType(type);
    mVideoPanel.SetVideoCodec(type ? &type->GetVideoCodec() : nullptr);
    mVideoPanel.SetVideoOutput(type ? &type->GetVideoOutput() : nullptr);
    mAudioPanel.SetAudioCodec(type ? &type->GetAudioCodec() : nullptr);
    mWmPanel.SetWmCodec(type ? &type->GetWmCodec() : nullptr);
    DisplayWindow();
}

void COutputPanel::DisplayWindow()
{
    // Without a type or before the dialog's windows are created there is nothing to switch;
    // OnInitDialog calls again later.
    if (!mType || !mTabs.m_hWnd || !mWmPanel.m_hWnd)
        return;
    switch (mType->GetSplitterType())
    {
        case SplitterTypeAvi:
        {
            mWmPanel.ShowWindow(SW_HIDE);
            mTabs.ShowWindow(SW_SHOW);
            // Tab 0 is Video, in the order OnInitDialog inserts them; another selection shows the
            // audio panel.
            const bool video = mTabs.GetCurSel() == 0;
            mVideoPanel.ShowWindow(video ? SW_SHOW : SW_HIDE);
            mAudioPanel.ShowWindow(video ? SW_HIDE : SW_SHOW);
            break;
        }
        case SplitterTypeWindowsMedia:
            // The video and audio panels are created inside the tab control, so they disappear
            // with it.
            mTabs.ShowWindow(SW_HIDE);
            mWmPanel.ShowWindow(SW_SHOW);
            break;
        default:
            break;
    }
}

CString COutputPanel::GetDetailedText(bool& ok)
{
    return mTypeController.GetText(ok);
}

bool COutputPanel::Respond(LONG code, CBroadcaster* sender, LONG_PTR value1, LONG_PTR value2)
{
    if (code == NotifyMediaInfoSplitterType)
    {
        DisplayWindow();
        return true;
    }
    return CListener::Respond(code, sender, value1, value2);
}

void COutputPanel::DoDataExchange(CDataExchange* dx)
{
    CPanel::DoDataExchange(dx);
    DDX_Control(dx, IDC_OUTPUT_TABS, mTabs);
    DDX_Control(dx, IDC_FILE_TYPE_COMBO, mFileTypeCombo);
}

BOOL COutputPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    // The controller needs the combo box before Refresh below can show the type in it.
    mTypeController.SetControls(&mFileTypeCombo);
    mTabs.InsertItem(0, "Video");
    mTabs.InsertItem(1, "Audio");
    mVideoPanel.CreateInWindow(&mTabs);
    mAudioPanel.CreateInWindow(&mTabs);
    // Created in this panel and not in the tabs, because it is shown while the tabs are hidden.
    mWmPanel.CreateInWindow(this);
    mTypeController.Refresh();
    DisplayWindow();
    return TRUE;
}

void COutputPanel::OnSelchangeTabs(NMHDR*, LRESULT* result)
{
    DisplayWindow();
    *result = 0;
}

void COutputPanel::OnSize(UINT type, int cx, int cy)
{
    CPanel::OnSize(type, cx, cy);
    // A size message can arrive before DoDataExchange has attached the tab control.
    if (!mTabs.m_hWnd)
        return;
    CRect area;
    GetClientRect(&area);
    CRect tabs;
    // The tabs keep their top edge and take the rest of the client area. In an area of 400 by 300
    // with the tabs' top at 30, they span from (0, 30) to (400, 300).
    UWindowsUtils::GetInParentRect(&mTabs, &tabs);
    tabs.left = area.left;
    tabs.right = area.right;
    tabs.bottom = area.bottom;
    mTabs.MoveWindow(&tabs);
    if (mWmPanel.m_hWnd)
        mWmPanel.MoveWindow(&tabs);
    mVideoPanel.FitInWindow(&mTabs);
    mAudioPanel.FitInWindow(&mTabs);
}

BEGIN_MESSAGE_MAP(COutputPanel, CPanel)
ON_CBN_SELCHANGE(IDC_FILE_TYPE_COMBO, OnSelchangeFileType)
ON_NOTIFY(TCN_SELCHANGE, IDC_OUTPUT_TABS, OnSelchangeTabs)
ON_WM_SIZE()
END_MESSAGE_MAP()
