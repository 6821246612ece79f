#include "uikit/SplashWindow.h"

#include "uikit/Resource.h"

#include "ui/afx/DC.h"

IMPLEMENT_DYNCREATE(CSplashWindow, CFrameWnd)

BEGIN_MESSAGE_MAP(CSplashWindow, CFrameWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace
{
const UINT_PTR kCloseTimer = 200;
} // namespace

void CSplashWindow::SplashWindow(unsigned int bitmapId, LONG seconds)
{
    CSplashWindow* splash = new CSplashWindow;
    splash->Splash(bitmapId, seconds);
}

void CSplashWindow::DefaultSplash()
{
    SplashWindow(IDB_SPLASH, 3);
}

void CSplashWindow::Splash(unsigned int bitmapId, LONG seconds)
{
    // Without a picture there is nothing to show: the object goes at once.
    if (!bitmapId || !mBitmap.LoadBitmap(bitmapId))
    {
        delete this;
        return;
    }
    // A failed creation has freed this object already.
    if (!CreateEx(WS_EX_TOPMOST, nullptr, "Splash", WS_POPUP | WS_VISIBLE, 0, 0, 40, 23, nullptr, nullptr))
        return;
    UpdateWindow();
    mCloseTimer = SetTimer(kCloseTimer, static_cast<UINT>(seconds * 1000));
}

BOOL CSplashWindow::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~static_cast<LONG>(WS_BORDER);
    cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    return TRUE;
}

int CSplashWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    BITMAP info = {};
    mBitmap.GetBitmap(&info);
    CRect desktop;
    CWnd::GetDesktopWindow()->GetClientRect(&desktop);
    MoveWindow((desktop.Width() - info.bmWidth) / 2, (desktop.Height() - info.bmHeight) / 2, info.bmWidth,
               info.bmHeight, FALSE);
    return 0;
}

void CSplashWindow::OnPaint()
{
    CPaintDC dc(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    BITMAP info = {};
    mBitmap.GetBitmap(&info);
    CBitmap* old = memory.SelectObject(&mBitmap);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CSplashWindow::Close()
{
    if (mCloseTimer)
        KillTimer(mCloseTimer);
    mCloseTimer = 0;
    DestroyWindow(); // frees this object
}

void CSplashWindow::OnTimer(UINT_PTR id)
{
    if (id == kCloseTimer)
        Close();
    else
        CFrameWnd::OnTimer(id);
}

void CSplashWindow::OnLButtonUp(UINT, CPoint)
{
    Close();
}
