/*
 * Small window helpers without state: an icon looked up along the resource chain, a locator filled
 * in, and a panel resized to line up with its neighbour.
 */
#include "mediapanels/PanelUtils.h"

#include "ui/afx/App.h"
#include "ui/Resources.h"
#include "ui/WinUser.h"

void UPanelUtils::SetButtonIcon(CButton& button, unsigned int iconId)
{
    LPCSTR name = MAKEINTRESOURCE(iconId);
    HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON);
    if (HICON icon = ::LoadIcon(module, name))
        button.SetIcon(icon);
}

void UPanelUtils::Locate(CWindowLocator& locator, CWnd& control, unsigned short left, unsigned short right,
                         unsigned short top, unsigned short bottom)
{
    locator.SetLeft(left);
    locator.SetRight(right);
    locator.SetTop(top);
    locator.SetBottom(bottom);
    // The window is set last, after the four shares, as this call records the control.
    locator.SetWindow(&control);
}

void UPanelUtils::AlignRightWith(CWnd& panel, CWnd& field, CWnd* window)
{
    CWnd* parent = panel.GetParent();
    if (!window || !window->m_hWnd || !parent)
        return;
    CRect target, panelRect, fieldRect;
    window->GetWindowRect(&target);
    parent->ScreenToClient(&target);
    panel.GetWindowRect(&panelRect);
    parent->ScreenToClient(&panelRect);
    field.GetWindowRect(&fieldRect);
    panel.ScreenToClient(&fieldRect);
    // The width grows by the gap between the field's end and the window's. With the panel from 10
    // to 210, the field ending at 150 inside it and the window at 300, it is 200 + 300 - (10 +
    // 150) = 340; the field, stretching by 140, then ends at 300.
    int width = panelRect.Width() + target.right - (panelRect.left + fieldRect.right);
    panel.MoveWindow(panelRect.left, panelRect.top, width, panelRect.Height());
}
