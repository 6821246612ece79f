/*
 * Switches between two panels by the selected tab and fits them, with their tab control, into the
 * owner window.
 */
#include "mediapanels/TabPages.h"

void UTabPages::Display(CTabCtrl& tabs, CPanel& first, CPanel& second)
{
    if (!tabs.m_hWnd || !first.m_hWnd || !second.m_hWnd)
        return;
    const int tab = tabs.GetCurSel();
    if (tab != 0 && tab != 1)
        return;
    first.ShowWindow(tab == 0 ? SW_SHOW : SW_HIDE);
    second.ShowWindow(tab == 1 ? SW_SHOW : SW_HIDE);
}

void UTabPages::Fill(CWnd& owner, CTabCtrl& tabs, CPanel& first, CPanel& second)
{
    if (!tabs.m_hWnd || !first.m_hWnd || !second.m_hWnd)
        return;
    CRect area;
    owner.GetClientRect(&area);
    // The tab control is moved first because the panels are then fitted to it.
    tabs.MoveWindow(&area);
    first.FitInWindow(&tabs);
    second.FitInWindow(&tabs);
}
