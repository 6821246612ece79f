#include "uikit/PanelManager.h"

#include "uikit/WindowsUtils.h"
#include "uikit/WindowUpdate.h"

CPanelManager::~CPanelManager()
{
    Reset();
}

void CPanelManager::SetParent(CWnd* parent)
{
    mParent = parent;
    if (mParent && mParent->m_hWnd)
    {
        CRect client;
        mParent->GetClientRect(&client);
        mTopLine = client.Height();
    }
}

void CPanelManager::AddPanel(CExpandPanel* panel, CPanel* child)
{
    if (!mParent || !panel || !child)
        return;
    if (!panel->CreateInWindow(mParent))
        return;
    AttachChildPanel(panel, child);
    panel->CollapsSelf();
    panel->AddListener(this);
    panel->ShowWindow(SW_SHOW);
    mPanels.Add(panel);
}

void CPanelManager::AttachChildPanel(CExpandPanel* panel, CPanel* child)
{
    if (!panel || !child || !child->CreateInWindow(panel))
        return;
    panel->AddChildPanel(child);
}

void CPanelManager::Arrange()
{
    if (!mParent || !mParent->m_hWnd)
        return;
    StWindowUpdate frozen(mParent);
    CRect client;
    mParent->GetClientRect(&client);
    int y = mTopLine;
    for (int i = 0; i < mPanels.GetItemCount(); ++i)
    {
        CExpandPanel* panel = static_cast<CExpandPanel*>(mPanels.GetAt(i));
        if (!panel->IsActive())
            continue;
        CRect rect = panel->GetExpanderRect(panel->IsExpanded());
        panel->MoveWindow(0, y, client.Width(), rect.Height());
        y += rect.Height() + 2;
    }
    // A top-level parent ends right below the last panel.
    if (!mParent->GetParent())
    {
        CRect window;
        mParent->GetWindowRect(&window);
        int frame = window.Height() - client.Height();
        mParent->SetWindowPos(nullptr, 0, 0, window.Width(), y - 2 + frame,
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CPanelManager::UpdateText()
{
    for (int i = 0; i < mPanels.GetItemCount(); ++i)
        static_cast<CExpandPanel*>(mPanels.GetAt(i))->ShowText();
}

void CPanelManager::Paint(CDC* dc)
{
    if (!dc || !mParent || !mParent->m_hWnd)
        return;
    CRect client;
    mParent->GetClientRect(&client);
    for (int i = 0; i < mPanels.GetItemCount(); ++i)
    {
        CExpandPanel* panel = static_cast<CExpandPanel*>(mPanels.GetAt(i));
        if (!panel->IsActive())
            continue;
        CRect rect;
        UWindowsUtils::GetInParentRect(panel, &rect);
        dc->Draw3dRect(0, rect.top - 2, client.Width(), 2, RGB(0x40, 0x40, 0x40), RGB(0xE0, 0xE0, 0xE0));
    }
}

void CPanelManager::Reset()
{
    for (int i = 0; i < mPanels.GetItemCount(); ++i)
        static_cast<CExpandPanel*>(mPanels.GetAt(i))->RemoveListener(this);
    mPanels.RemoveAll();
}

bool CPanelManager::ListenToMessage(LONG msg, const void* a, const void* b)
{
    // The panels send themselves (their CExpandPanel address) as a.
    switch (msg)
    {
        case MessagePanelExpanded:
            for (int i = 0; i < mPanels.GetItemCount(); ++i)
            {
                CExpandPanel* panel = static_cast<CExpandPanel*>(mPanels.GetAt(i));
                if (static_cast<const void*>(panel) == a)
                    panel->ExpandSelf();
                else
                    panel->CollapsSelf();
            }
            Arrange();
            break;
        case MessagePanelCollapsed:
            for (int i = 0; i < mPanels.GetItemCount(); ++i)
            {
                CExpandPanel* panel = static_cast<CExpandPanel*>(mPanels.GetAt(i));
                if (static_cast<const void*>(panel) == a)
                    panel->CollapsSelf();
            }
            Arrange();
            break;
        case MessagePanelActivated:
            Arrange();
            break;
        case MessageBroadcasterGone:
            // A panel destroyed before its manager is forgotten, not touched again.
            for (int i = 0; i < mPanels.GetItemCount(); ++i)
            {
                CExpandPanel* panel = static_cast<CExpandPanel*>(mPanels.GetAt(i));
                if (static_cast<const void*>(static_cast<CBroadcaster*>(panel)) == a)
                {
                    mPanels.RemoveAt(i);
                    break;
                }
            }
            break;
        default:
            break;
    }
    return CListener::ListenToMessage(msg, a, b);
}
