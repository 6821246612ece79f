#include "uikit/IconButtonFlasher.h"

#include "ui/afx/App.h"
#include "ui/Resources.h"

namespace
{
HICON LoadChainIcon(unsigned int id)
{
    LPCSTR name = MAKEINTRESOURCE(id);
    return ::LoadIcon(AfxFindResourceHandle(name, RT_GROUP_ICON), name);
}
} // namespace

CIconButtonFlasher::CIconButtonFlasher()
{
    mTimer.AddListener(this);
}

CIconButtonFlasher::~CIconButtonFlasher()
{
    mTimer.RemoveListener(this);
}

void CIconButtonFlasher::SetIcons(unsigned int first, unsigned int second)
{
    mFirst = LoadChainIcon(first);
    mSecond = LoadChainIcon(second);
    Show(mFirst);
}

void CIconButtonFlasher::SetButton(CButton* button)
{
    mButton = button;
    if (mFirst)
        Show(mFirst);
}

void CIconButtonFlasher::Activate(bool on)
{
    if (on)
        mTimer.Activate(500);
    else
    {
        mTimer.Deactivate();
        Show(mFirst);
    }
}

void CIconButtonFlasher::Flash()
{
    Show(mCurrent == mFirst ? mSecond : mFirst);
}

bool CIconButtonFlasher::ListenToMessage(LONG msg, const void* a, const void* b)
{
    if (msg == MessageTimerTick && a == &mTimer)
    {
        Flash();
        return true;
    }
    return CListener::ListenToMessage(msg, a, b);
}

void CIconButtonFlasher::Show(HICON icon)
{
    if (!mButton)
        return;
    mButton->SetIcon(icon);
    mCurrent = icon;
}
