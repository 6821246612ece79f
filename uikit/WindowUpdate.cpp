#include "uikit/WindowUpdate.h"

StWindowUpdate::StWindowUpdate(CWnd* window) : mWindow(window)
{
    // One window at a time can be locked: a guard that could not lock must not unlock another's.
    if (!mWindow || !mWindow->m_hWnd || !mWindow->LockWindowUpdate())
        mWindow = nullptr;
}

StWindowUpdate::~StWindowUpdate()
{
    if (mWindow)
        ::LockWindowUpdate(nullptr);
}
