#include "uikit/WindowLocator.h"

#include "uikit/WindowsUtils.h"

namespace
{
// The edge moved by its share of the size change; each shift is arithmetic on a signed 32-bit product,
// so it rounds toward minus infinity.
LONG Follow(LONG edge, LONG recordedSize, LONG currentSize, unsigned short share)
{
    int32_t now = static_cast<int32_t>(currentSize) * share;
    int32_t then = static_cast<int32_t>(recordedSize) * share;
    return edge + (now >> 8) - (then >> 8);
}
} // namespace

void CWindowLocator::SetWindow(CWnd* window)
{
    mWindow = window;
    if (!mWindow || !mWindow->m_hWnd)
        return;
    if (CWnd* parent = mWindow->GetParent())
        parent->GetClientRect(&mParentRect);
    CRect rect;
    UWindowsUtils::GetInParentRect(mWindow, &rect);
    mWindowRect = rect;
}

void CWindowLocator::Move()
{
    if (!mWindow || !mWindow->m_hWnd)
        return;
    CWnd* parent = mWindow->GetParent();
    if (!parent)
        return;
    CRect client;
    parent->GetClientRect(&client);
    const LONG width = client.Width(), height = client.Height();
    const LONG recordedWidth = mParentRect.right - mParentRect.left;
    const LONG recordedHeight = mParentRect.bottom - mParentRect.top;
    LONG left = Follow(mWindowRect.left, recordedWidth, width, mLeft);
    LONG right = Follow(mWindowRect.right, recordedWidth, width, mRight);
    LONG top = Follow(mWindowRect.top, recordedHeight, height, mTop);
    LONG bottom = Follow(mWindowRect.bottom, recordedHeight, height, mBottom);
    mWindow->MoveWindow(left, top, right - left, bottom - top, TRUE);
}
