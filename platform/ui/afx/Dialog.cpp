/*
 * Runs dialog boxes made from templates, modal through DoModal and modeless through the Create
 * functions. Both hook window creation first, because AfxDlgProc finds the object by window handle
 * and needs the two tied together before WM_INITDIALOG arrives. From there OnInitDialog fills the
 * controls, OnOK reads them back and ends the dialog, and OnCancel ends it without reading.
 * Commands the dialog does not handle can pass on to its owner and then the application.
 */
#include "ui/afx/Dialog.h"

#include "ui/afx/App.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_pParentWnd(parent)
{
}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent)
{
    // A name that is really a number also serves as the help id; a string name sets none.
    if (IS_INTRESOURCE(templateName))
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(templateName));
}

CDialog::~CDialog()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    // Every other message reaches the dialog's message map through its window procedure first; the
    // dialog procedure only starts the dialog.
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* dialog = DYNAMIC_DOWNCAST(CDialog, FromHandlePermanent(hwnd));
    // TRUE lets the system set the default focus; an override that sets the focus itself returns
    // FALSE.
    return dialog ? dialog->OnInitDialog() : TRUE;
}

HWND CDialog::PreModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner)
    {
        CWnd* main = AfxGetMainWnd();
        // A dialog that is itself the main window must not become its own owner.
        if (main && main != this && main->m_hWnd && ::IsWindow(main->m_hWnd))
            owner = main->m_hWnd;
    }
    // A child window owns nothing: the owner is its top-level window.
    while (owner && (::GetWindowLong(owner, GWL_STYLE) & WS_CHILD) && ::GetParent(owner))
        owner = ::GetParent(owner);
    return owner;
}

INT_PTR CDialog::DoModal()
{
    // One object drives one window at a time; -1 is also what DialogBoxParam returns on failure.
    if (m_hWnd || (!m_lpszTemplateName && !m_lpDialogTemplate))
        return -1;
    HWND owner = PreModal();
    HookWindowCreate(this);
    INT_PTR result;
    if (m_lpDialogTemplate)
        result = ::DialogBoxIndirectParam(AfxGetResourceHandle(), m_lpDialogTemplate, owner,
                                          &CDialog::AfxDlgProc, reinterpret_cast<LPARAM>(this));
    else
        result = ::DialogBoxParam(nullptr, m_lpszTemplateName, owner, &CDialog::AfxDlgProc,
                                  reinterpret_cast<LPARAM>(this));
    UnhookWindowCreate();
    // The dialog window is gone by now and WM_NCDESTROY has let this object go.
    return result;
}

BOOL CDialog::InitModalIndirect(const SDialogTemplate* dialogTemplate, CWnd* parent)
{
    // Only the pointer is kept, so the template must stay alive until DoModal has used it.
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return dialogTemplate != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    return Create(MAKEINTRESOURCE(templateId), parent);
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent)
{
    if (m_hWnd || !templateName)
        return FALSE;
    m_lpszTemplateName = templateName;
    // A help id set earlier wins over the template number.
    if (IS_INTRESOURCE(templateName) && !m_nIDHelp)
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(templateName));
    m_pParentWnd = parent;
    return CreateHooked(
        [&]
        {
            return ::CreateDialogParam(nullptr, templateName, parent ? parent->m_hWnd : nullptr,
                                       &CDialog::AfxDlgProc, reinterpret_cast<LPARAM>(this));
        });
}

BOOL CDialog::CreateIndirect(const SDialogTemplate* dialogTemplate, CWnd* parent)
{
    if (m_hWnd || !dialogTemplate)
        return FALSE;
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return CreateHooked(
        [&]
        {
            return ::CreateDialogIndirectParam(AfxGetResourceHandle(), dialogTemplate,
                                               parent ? parent->m_hWnd : nullptr, &CDialog::AfxDlgProc,
                                               reinterpret_cast<LPARAM>(this));
        });
}

// Meant for modal dialogs; a modeless one is closed with DestroyWindow, so it needs its own OnOK
// and OnCancel.
void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open so that the user can correct the input.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands (not control notifications) go on to the owner and then to the application.
    UINT code = static_cast<UINT>(nCode);
    // Ids from 0x8000 to 0xEFFF go on: 0x8003 passes, while IDOK, which is 1, and 0xF010 stop
    // here.
    if ((code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) || !(nID & 0x8000) || nID >= 0xF000)
        return FALSE;
    // A child dialog has no owner window, so its parent is tried instead.
    CWnd* owner = FromHandlePermanent(::GetWindow(m_hWnd, GW_OWNER));
    if (!owner)
        owner = FromHandlePermanent(::GetParent(m_hWnd));
    if (owner && owner != this && owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDialog::NextDlgCtrl() const
{
    HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (next)
        ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const
{
    HWND previous = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (previous)
        ::SetFocus(previous);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // The message, unlike SetFocus, also updates the default button; the 1 says that WPARAM is a
    // window handle.
    if (control)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}
