#include "uikit/EntryCombo.h"

BEGIN_MESSAGE_MAP(CEntryCombo, CComboBox)
ON_WM_KEYUP()
ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusNotified)
END_MESSAGE_MAP()

void CEntryCombo::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    CComboBox::OnKeyUp(key, repeat, flags);
    if (key != VK_RETURN)
        return;
    Broadcast(MessageEntryCommitted, static_cast<CBroadcaster*>(this), nullptr);
    SetFocus();
}

void CEntryCombo::OnKillFocusNotified()
{
    Broadcast(MessageEntryCommitted, static_cast<CBroadcaster*>(this), nullptr);
}
