#include "uikit/SkinWindowLocation.h"

#include "uikit/WindowsUtils.h"

CSkinWindowLocation::CSkinWindowLocation(const char* name, CWnd* window) : CSkinLocation(name)
{
    SetWindow(window);
}

void CSkinWindowLocation::SetWindow(CWnd* window)
{
    mWindow = window;
    GetWindowInfo();
}

void CSkinWindowLocation::GetWindowInfo()
{
    if (!mWindow || !mWindow->IsWindow())
        return;
    CRect rect;
    if (!UWindowsUtils::GetInParentRect(mWindow, &rect))
        return;
    mLeft = static_cast<ULONG>(rect.left);
    mTop = static_cast<ULONG>(rect.top);
    mWidth = static_cast<ULONG>(rect.Width());
    mHeight = static_cast<ULONG>(rect.Height());
}

bool CSkinWindowLocation::Load()
{
    if (!mWindow || !CSkinLocation::Load())
        return false;
    mWindow->MoveWindow(static_cast<int>(mLeft), static_cast<int>(mTop), static_cast<int>(mWidth),
                        static_cast<int>(mHeight), TRUE);
    return true;
}
