#include "uikit/EntryField.h"

BEGIN_MESSAGE_MAP(CEntryField, CEdit)
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

void CEntryField::UseSunkenEdge(CREATESTRUCT& cs)
{
    if (cs.style & WS_BORDER)
    {
        cs.style &= ~static_cast<LONG>(WS_BORDER);
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
    }
}

BOOL CEntryField::PreCreateWindow(CREATESTRUCT& cs)
{
    UseSunkenEdge(cs);
    return CEdit::PreCreateWindow(cs);
}

void CEntryField::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    CEdit::OnKeyUp(key, repeat, flags);
    if (key != VK_RETURN)
        return;
    Broadcast(MessageEntryCommitted, static_cast<CEdit*>(this), nullptr);
    // The whole value stays selected, ready to be typed over.
    SetFocus();
    SetSel(0, -1);
    SendMessage(EM_SCROLLCARET);
}

void CEntryField::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    Broadcast(MessageEntryCommitted, static_cast<CEdit*>(this), nullptr);
}
