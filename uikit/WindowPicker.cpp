#include "uikit/WindowPicker.h"

#include "uikit/PickerDrag.h"
#include "uikit/Resource.h"

#include "ui/afx/DC.h"
#include "win32/Module.h"

BEGIN_MESSAGE_MAP(CWindowPicker, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_CAPTURECHANGED()
ON_WM_PAINT()
END_MESSAGE_MAP()

CWindowPicker::CWindowPicker()
{
    if (::GetModuleHandle("uikit.dll"))
    {
        HINSTANCE module = UUikitResources::GetModule();
        mIcon = ::LoadIcon(module, MAKEINTRESOURCE(IDI_WINDOW_PICKER));
        mPickerCursor = ::LoadCursor(module, MAKEINTRESOURCE(IDC_WINDOW_PICKER));
    }
}

CWindowPicker::~CWindowPicker()
{
    StopTracking();
    if (mIcon)
        ::DestroyIcon(mIcon);
    if (mPickerCursor)
        ::DestroyCursor(mPickerCursor);
}

void CWindowPicker::StartTracking()
{
    if (mTracking)
        return;
    // Without its own cursor the picker leaves the cursor as it is.
    if (mPickerCursor)
        mPreviousCursor = ::SetCursor(mPickerCursor);
    UPickerDrag::Track(m_hWnd, mTracking);
    if (!mIndicator)
    {
        mIndicator = new CDragIndicator(::GetDesktopWindow());
        CPoint at;
        ::GetCursorPos(&at);
        ProcessDrag(at);
    }
}

void CWindowPicker::Reset()
{
    UPickerDrag::DeleteIndicator(mIndicator);
}

void CWindowPicker::ProcessDrag(CPoint& screenPoint)
{
    mPickedWindow = ::WindowFromPoint(screenPoint);
    RECT rect;
    if (mIndicator && mPickedWindow && !::IsZoomed(mPickedWindow) && ::GetWindowRect(mPickedWindow, &rect))
        mIndicator->Move(static_cast<short>(rect.left), static_cast<short>(rect.top),
                         static_cast<short>(rect.right), static_cast<short>(rect.bottom));
}

void CWindowPicker::StopTracking()
{
    Reset();
    if (!mTracking)
        return;
    UPickerDrag::EndTracking(m_hWnd, mTracking);
    if (mPickerCursor)
        ::SetCursor(mPreviousCursor);
}

void CWindowPicker::OnLButtonDown(UINT flags, CPoint point)
{
    StartTracking();
    CWnd::OnLButtonDown(flags, point);
}

void CWindowPicker::OnMouseMove(UINT flags, CPoint point)
{
    if (mIndicator)
    {
        ClientToScreen(&point);
        ProcessDrag(point);
    }
    CWnd::OnMouseMove(flags, point);
}

void CWindowPicker::OnLButtonUp(UINT flags, CPoint point)
{
    if (mIndicator)
    {
        CPoint at = point;
        ClientToScreen(&at);
        ProcessDrag(at);
        StopTracking();
        Broadcast(MessageWindowPicked, static_cast<CWnd*>(this), nullptr);
    }
    CWnd::OnLButtonUp(flags, point);
}

void CWindowPicker::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_ESCAPE && mTracking)
        StopTracking();
    else
        CWnd::OnKeyDown(key, repeat, flags);
}

void CWindowPicker::OnCaptureChanged(CWnd* wnd)
{
    // Another window took the mouse: no release will come here.
    if (mTracking && (!wnd || wnd->m_hWnd != m_hWnd))
        StopTracking();
    CWnd::OnCaptureChanged(wnd);
}

void CWindowPicker::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.Draw3dRect(&client, RGB(255, 255, 255), RGB(0x20, 0x20, 0x20));
    if (mIcon)
        dc.DrawIcon((client.Width() - 32) / 2, (client.Height() - 32) / 2, mIcon);
}
