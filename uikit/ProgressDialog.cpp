#include "uikit/ProgressDialog.h"

#include "uikit/Resource.h"

#include "corekit/ProgressAction.h"
#include "ui/afx/DataExchange.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CProgressDialog, CDialog)
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
// A fraction from 0 to 1 as a bar position from 0 to 100, rounded half up.
int BarPosition(double fraction)
{
    return static_cast<int>(fraction * 100.0 + 0.5);
}
} // namespace

CProgressDialog::CProgressDialog(CWnd* parent) : CDialog(IDD_PROGRESS, parent)
{
    mRefreshTimer.AddListener(this);
}

CProgressDialog::~CProgressDialog()
{
    mRefreshTimer.Deactivate();
    if (m_hWnd)
        DestroyWindow();
}

void CProgressDialog::Start()
{
    if (!m_hWnd && !Create(IDD_PROGRESS, nullptr))
        return;
    ShowWindow(SW_SHOW);
    mRefreshTimer.Activate(100);
}

void CProgressDialog::End()
{
    mRefreshTimer.Deactivate();
    if (m_hWnd)
    {
        EndDialog(IDCANCEL);
        DestroyWindow();
    }
}

bool CProgressDialog::ShowText(CWnd& control, const char* text)
{
    CString shown;
    control.GetWindowText(shown);
    if (std::strcmp(shown, text ? text : "") == 0)
        return false;
    control.SetWindowText(text ? text : "");
    return true;
}

void CProgressDialog::UpdateProgress()
{
    // Started without an action, or before the window exists: nothing to show.
    if (!mAction || !m_hWnd)
        return;
    ShowText(mMainText, mAction->GetText());
    mMainBar.SetPos(BarPosition(mAction->GetProgress()));
    double detailFraction = 0.0;
    const char* detail = mAction->GetDetail(detailFraction);
    if (detail)
    {
        ShowText(mDetailText, detail);
        mDetailText.ShowWindow(SW_SHOW);
        mDetailBar.SetPos(BarPosition(detailFraction));
        mDetailBar.ShowWindow(SW_SHOW);
    }
    else
    {
        mDetailText.ShowWindow(SW_HIDE);
        ShowText(mDetailText, "");
        mDetailBar.SetPos(0);
        mDetailBar.ShowWindow(SW_HIDE);
    }
}

bool CProgressDialog::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageTimerTick)
    {
        UpdateProgress();
        return true;
    }
    return CListener::ListenToMessage(msg, a, b);
}

void CProgressDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DETAIL_BAR, mDetailBar);
    DDX_Control(dx, IDC_DETAIL_TEXT, mDetailText);
    DDX_Control(dx, IDC_PROGRESS_BAR, mMainBar);
    DDX_Control(dx, IDC_PROGRESS_TEXT, mMainText);
}

BOOL CProgressDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    mMainText.SetWindowText("");
    mMainBar.SetRange(0, 100);
    mDetailText.SetWindowText("");
    mDetailText.ShowWindow(SW_HIDE);
    mDetailBar.SetRange(0, 100);
    mDetailBar.ShowWindow(SW_HIDE);
    return TRUE;
}

void CProgressDialog::OnCancel()
{
    // The Cancel button, Escape and the close box: the owner decides what ends.
    mRefreshTimer.Deactivate();
    Broadcast(MessageProgressCancelled, this, nullptr);
}

void CProgressDialog::OnClose()
{
    mRefreshTimer.Deactivate();
    CDialog::OnClose();
}

void CProgressDialog::OnDestroy()
{
    mRefreshTimer.Deactivate();
    CDialog::OnDestroy();
}
