#include "uikit/DesktopDialog.h"

#include "uikit/PickerDrag.h"
#include "uikit/Resource.h"

#include "ui/afx/DC.h"
#include "ui/afx/GdiObject.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDesktopDialog, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace
{
CPoint OnScreen(CWnd& window, CPoint point)
{
    window.ClientToScreen(&point);
    return point;
}
} // namespace

CDesktopDialog::CDesktopDialog(CWnd* parent) : CDialog(IDD_DESKTOP, parent) {}

CDesktopDialog::~CDesktopDialog()
{
    StopTracking();
}

void CDesktopDialog::StartTracking()
{
    UPickerDrag::Track(m_hWnd, mTracking);
}

void CDesktopDialog::Reset()
{
    UPickerDrag::DeleteIndicator(mIndicator);
}

void CDesktopDialog::StopTracking()
{
    Reset();
    UPickerDrag::EndTracking(m_hWnd, mTracking);
    delete mSelectCursor;
    mSelectCursor = nullptr;
}

BOOL CDesktopDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    mScreen.SetCapture(ScreenCaptureScreen);
    mScreen.SetWantCursor(false);
    mScreen.Capture();
    mWidth = static_cast<unsigned short>(::GetSystemMetrics(SM_CXSCREEN));
    mHeight = static_cast<unsigned short>(::GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(nullptr, 0, 0, mWidth, mHeight, SWP_NOZORDER | SWP_NOREDRAW);
    StartTracking();
    mSelectCursor = new StSelectCursor;
    return TRUE;
}

void CDesktopDialog::OnCancel()
{
    StopTracking();
    CDialog::OnCancel();
}

void CDesktopDialog::OnPaint()
{
    CPaintDC dc(this);
    // The capture's size is rounded to its block size: only what it holds is copied, the rest stays black.
    const int width = std::min<int>(mScreen.GetBitmapWidth(), mWidth);
    const int height = std::min<int>(mScreen.GetBitmapHeight(), mHeight);
    HDC source = mScreen.GetDc();
    HBITMAP bitmap = mScreen.GetBitmap();
    if (source && bitmap && width > 0 && height > 0)
    {
        HGDIOBJ old = ::SelectObject(source, bitmap);
        ::BitBlt(dc.m_hDC, 0, 0, width, height, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
    }
    else
        ::PatBlt(dc.m_hDC, 0, 0, mWidth, mHeight, BLACKNESS);
    if (width < mWidth)
        ::PatBlt(dc.m_hDC, std::max(width, 0), 0, mWidth - std::max(width, 0), mHeight, BLACKNESS);
    if (height < mHeight)
        ::PatBlt(dc.m_hDC, 0, std::max(height, 0), mWidth, mHeight - std::max(height, 0), BLACKNESS);
}

BOOL CDesktopDialog::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDesktopDialog::OnLButtonDown(UINT flags, CPoint point)
{
    if (mTracking && !mIndicator)
    {
        mIndicator = new CDragIndicator(m_hWnd);
        const CPoint at = OnScreen(*this, point);
        mIndicator->Drag(static_cast<short>(at.x), static_cast<short>(at.y));
    }
    CDialog::OnLButtonDown(flags, point);
}

void CDesktopDialog::OnMouseMove(UINT flags, CPoint point)
{
    if (mIndicator)
    {
        const CPoint at = OnScreen(*this, point);
        mIndicator->Drag(static_cast<short>(at.x), static_cast<short>(at.y));
    }
    CDialog::OnMouseMove(flags, point);
}

void CDesktopDialog::OnLButtonUp(UINT flags, CPoint point)
{
    CDialog::OnLButtonUp(flags, point);
    if (mIndicator)
    {
        const CPoint at = OnScreen(*this, point);
        mIndicator->Drag(static_cast<short>(at.x), static_cast<short>(at.y));
        RECT rect;
        if (mIndicator->GetDrawRect(rect))
        {
            mX = static_cast<unsigned short>(std::max<LONG>(rect.left, 0));
            mY = static_cast<unsigned short>(std::max<LONG>(rect.top, 0));
            mWidth = static_cast<unsigned short>(rect.right - rect.left);
            mHeight = static_cast<unsigned short>(rect.bottom - rect.top);
        }
    }
    StopTracking();
    EndDialog(IDOK);
}
