#include "uikit/Panel.h"

CPanel::CPanel(unsigned int templateId, CWnd* parent) : CDialog(templateId, parent), mId(templateId) {}

bool CPanel::CreateInWindow(CWnd* window)
{
    if (!window || !window->m_hWnd || m_hWnd)
        return false;
    HINSTANCE module = nullptr;
    const SDialogTemplate* found = FindDialogTemplate(nullptr, MAKEINTRESOURCE(mId), &module);
    if (!found)
        return false;
    // A child of the window from the start, hidden until it is placed.
    SDialogTemplate child = ChildTemplate(*found);
    m_pParentWnd = window;
    if (!CreateHooked(
            [&]
            {
                return ::CreateDialogIndirectParam(module, &child, window->m_hWnd, &CDialog::AfxDlgProc,
                                                   reinterpret_cast<LPARAM>(this));
            }))
        return false;
    GetClientRect(&mNativeRect);
    ShowWindow(SW_HIDE);
    FitInWindow(window);
    return true;
}

SDialogTemplate CPanel::ChildTemplate(const SDialogTemplate& dialogTemplate)
{
    SDialogTemplate child = dialogTemplate;
    child.style &=
        ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
    child.style |= WS_CHILD;
    return child;
}

bool CPanel::CreateInWindow(CTabCtrl* tabs)
{
    if (!CreateInWindow(static_cast<CWnd*>(tabs)))
        return false;
    FitInWindow(tabs);
    return true;
}

void CPanel::FitInWindow(CWnd* window)
{
    if (!window || !m_hWnd)
        return;
    CRect area;
    window->GetClientRect(&area);
    MoveWindow(&area);
}

void CPanel::FitInWindow(CTabCtrl* tabs)
{
    if (!tabs || !m_hWnd)
        return;
    CRect area;
    tabs->GetClientRect(&area);
    tabs->AdjustRect(FALSE, &area);
    MoveWindow(&area);
}

CString CPanel::GetDetailedText(bool& ok)
{
    ok = true;
    return "";
}

BOOL CPanel::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The panel's own handlers only: neither its owner nor the application.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
