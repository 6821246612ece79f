#include "uikit/WindowsUtils.h"

bool UWindowsUtils::GetInParentRect(CWnd* window, CRect* rect)
{
    if (!window || !rect)
        return false;
    window->GetWindowRect(rect);
    if (CWnd* parent = window->GetParent())
        parent->ScreenToClient(rect);
    return true;
}

bool UWindowsUtils::AlignWindow(CWnd* reference, CWnd* moved, EAlignWindow how)
{
    if (!reference || !moved)
        return false;
    CRect target, current;
    reference->GetWindowRect(&target);
    moved->GetWindowRect(&current);
    int dx = 0, dy = 0;
    switch (how)
    {
        case AlignWindowLeft:
            dx = target.left - current.left;
            break;
        case AlignWindowRight:
            dx = target.right - current.right;
            break;
        case AlignWindowTop:
            dy = target.top - current.top;
            break;
        case AlignWindowBottom:
            dy = target.bottom - current.bottom;
            break;
        default:
            break;
    }
    CRect place;
    GetInParentRect(moved, &place);
    place.OffsetRect(dx, dy);
    moved->MoveWindow(&place, TRUE);
    return true;
}

void UWindowsUtils::ShowWindow(CWnd* window, bool show)
{
    if (window)
        window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void UWindowsUtils::EnableWindow(CWnd* window, bool enable)
{
    if (window)
        window->EnableWindow(enable ? TRUE : FALSE);
}

void UWindowsUtils::ReplaceWindow(CWnd* shown, CWnd* placeholder)
{
    if (!shown || !placeholder)
        return;
    CRect place;
    GetInParentRect(placeholder, &place);
    shown->MoveWindow(&place, TRUE);
    placeholder->ShowWindow(SW_HIDE);
    shown->ShowWindow(SW_SHOW);
}
