#include "uikit/DesktopDrag.h"

#include "uikit/PickerDrag.h"

BEGIN_MESSAGE_MAP(CDesktopDrag, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CDesktopDrag::~CDesktopDrag()
{
    StopTracking();
}

void CDesktopDrag::StartTracking()
{
    UPickerDrag::Track(m_hWnd, mTracking);
}

void CDesktopDrag::Reset()
{
    UPickerDrag::DeleteIndicator(mIndicator);
}

void CDesktopDrag::StopTracking()
{
    Reset();
    UPickerDrag::EndTracking(m_hWnd, mTracking);
}

void CDesktopDrag::DragTo(CPoint point)
{
    ClientToScreen(&point);
    mIndicator->Drag(static_cast<short>(point.x), static_cast<short>(point.y));
}

void CDesktopDrag::OnLButtonDown(UINT flags, CPoint point)
{
    if (mTracking && !mIndicator)
    {
        mIndicator = new CDragIndicator(::GetDesktopWindow());
        DragTo(point);
    }
    CWnd::OnLButtonDown(flags, point);
}

void CDesktopDrag::OnMouseMove(UINT flags, CPoint point)
{
    if (mIndicator)
        DragTo(point);
    CWnd::OnMouseMove(flags, point);
}

void CDesktopDrag::OnLButtonUp(UINT flags, CPoint point)
{
    if (mIndicator)
    {
        DragTo(point);
        StopTracking();
    }
    CWnd::OnLButtonUp(flags, point);
}

void CDesktopDrag::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_ESCAPE && mTracking)
        StopTracking();
    else
        CWnd::OnKeyDown(key, repeat, flags);
}

void CDesktopDrag::OnCaptureChanged(CWnd* wnd)
{
    if (mTracking && (!wnd || wnd->m_hWnd != m_hWnd))
        StopTracking();
    CWnd::OnCaptureChanged(wnd);
}
