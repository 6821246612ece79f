#include "uikit/BitmapWindow.h"

#include "ui/afx/DC.h"

BEGIN_MESSAGE_MAP(CBitmapWindow, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

void CBitmapWindow::Load(const char* path)
{
    TakeClientSize();
    mPicture.SetFilePath(path);
}

void CBitmapWindow::TakeClientSize()
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    mPicture.SetBitmapWidth(static_cast<unsigned short>(client.Width()));
    mPicture.SetBitmapHeight(static_cast<unsigned short>(client.Height()));
}

int CBitmapWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    TakeClientSize();
    return 0;
}

void CBitmapWindow::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    TakeClientSize();
}

void CBitmapWindow::OnPaint()
{
    CPaintDC dc(this);
    int width = mPicture.GetBitmapWidth(), height = mPicture.GetBitmapHeight();
    if (width == 0 || height == 0)
        return;
    HDC memory = mPicture.GetDc();
    HBITMAP picture = mPicture.GetBitmap();
    if (!memory || !picture)
        return;
    // The picture's DIB is selected only while it is drawn.
    HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
}
