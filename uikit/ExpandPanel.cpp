#include "uikit/ExpandPanel.h"

#include "uikit/Resource.h"
#include "uikit/WindowsUtils.h"

#include "ui/afx/DC.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CExpandPanel, CPanel)
ON_BN_CLICKED(IDC_EXPAND_BUTTON, OnToggle)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace
{
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);

// Sets the title only when it changes, so a refresh does not flicker.
void ShowTitle(CColorStatic& title, const CString& text, COLORREF color)
{
    CString shown;
    title.GetWindowText(shown);
    if (shown != text)
        title.SetWindowText(text);
    if (title.GetTextColor() != color)
        title.SetTextColor(color);
}
} // namespace

CExpandPanel::CExpandPanel(CWnd* parent) : CPanel(IDD_EXPAND_PANEL, parent) {}

BOOL CExpandPanel::OnInitDialog()
{
    CPanel::OnInitDialog();
    mToggle.SubclassDlgItem(IDC_EXPAND_BUTTON, this);
    mMarker.SubclassDlgItem(IDC_EXPAND_MARKER, this);
    mTitle.SubclassDlgItem(IDC_EXPAND_TITLE, this);
    mToggle.LoadBitmaps(IDB_EXPAND_NORMAL, IDB_EXPAND_PRESSED, IDB_EXPAND_FOCUSED, IDB_EXPAND_DISABLED);
    mToggle.LoadCheckedBitmap(static_cast<unsigned int>(IDB_EXPAND_CHECKED));
    mMarker.ShowWindow(SW_HIDE);
    CRect marker;
    UWindowsUtils::GetInParentRect(&mMarker, &marker);
    mChildTop = marker.top;
    mTitle.SetTextColor(kRed);
    CRect toggle;
    UWindowsUtils::GetInParentRect(&mToggle, &toggle);
    mToggle.MoveWindow(mIndentX, toggle.top, toggle.Width(), toggle.Height());
    return TRUE;
}

void CExpandPanel::AddChildPanel(CPanel* child)
{
    if (!child)
        return;
    const int width = child->GetNativeRect().Width();
    const int height = child->GetNativeRect().Height();
    int y = mChildTop;
    if (mChildren.GetItemCount() > 0)
    {
        CRect last;
        UWindowsUtils::GetInParentRect(static_cast<CPanel*>(mChildren.GetAt(mChildren.GetItemCount() - 1)),
                                       &last);
        y = last.bottom + 3;
    }
    child->MoveWindow(mIndentX, y, width, height);
    child->ShowWindow(SW_SHOW);
    mChildren.Add(child);
    mNativeRect.right = std::max<LONG>(mNativeRect.right, width + 2 * mIndentX);
    mNativeRect.bottom = std::max<LONG>(mNativeRect.bottom, y + height + mIndentY);
}

void CExpandPanel::Expand()
{
    Broadcast(MessagePanelExpanded, this, nullptr);
}

void CExpandPanel::Collaps()
{
    Broadcast(MessagePanelCollapsed, this, nullptr);
}

void CExpandPanel::ExpandSelf()
{
    for (int i = 0; i < mChildren.GetItemCount(); ++i)
        static_cast<CPanel*>(mChildren.GetAt(i))->ShowWindow(SW_SHOW);
    mToggle.SetCheck(1);
    ShowText();
}

void CExpandPanel::CollapsSelf()
{
    for (int i = 0; i < mChildren.GetItemCount(); ++i)
        static_cast<CPanel*>(mChildren.GetAt(i))->ShowWindow(SW_HIDE);
    mToggle.SetCheck(0);
    ShowText();
}

bool CExpandPanel::IsExpanded()
{
    if (mChildren.GetItemCount() == 0)
        return false;
    // The child's own flag: a panel whose window is not shown yet is still expanded.
    return (static_cast<CPanel*>(mChildren.GetAt(0))->GetStyle() & WS_VISIBLE) != 0;
}

void CExpandPanel::Activate(bool active)
{
    mActive = active;
    Broadcast(MessagePanelActivated, this, &mActive);
}

CRect CExpandPanel::GetExpanderRect(bool expanded)
{
    CRect rect = mNativeRect;
    if (!expanded)
        rect.bottom = mChildTop;
    return rect;
}

void CExpandPanel::ShowText()
{
    if (!mTitle.m_hWnd)
        return;
    if (IsExpanded())
    {
        ShowTitle(mTitle, mText, kBlack);
        return;
    }
    CString text = mText + " ";
    bool ok = true;
    for (int i = 0; i < mChildren.GetItemCount(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += static_cast<CPanel*>(mChildren.GetAt(i))->GetDetailedText(ok);
    }
    ShowTitle(mTitle, text, ok ? kBlack : kRed);
}

void CExpandPanel::OnToggle()
{
    if (IsExpanded())
        Collaps();
    else
        Expand();
}

void CExpandPanel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // A dotted line between children: a focus rectangle whose other edges lie outside the panel.
    for (int i = 1; i < mChildren.GetItemCount(); ++i)
    {
        CRect child;
        UWindowsUtils::GetInParentRect(static_cast<CPanel*>(mChildren.GetAt(i)), &child);
        CRect line(client.left - 1, child.top - 2, client.right + 1, client.bottom + 1);
        dc.DrawFocusRect(&line);
    }
}
