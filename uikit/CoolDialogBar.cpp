#include "uikit/CoolDialogBar.h"

#include "uikit/Panel.h"

#include "ui/afx/DC.h"
#include "ui/afx/Dialog.h"
#include "ui/afx/Menu.h"
#include "ui/Resources.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCoolDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CCoolDialogBar, CControlBar)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace
{
// The small frame a floating bar lives in: the bar fills it, and it is never made smaller than the
// system's minimum tracking size.
class CCoolFloatFrame : public CMiniFrameWnd
{
public:
    CCoolFloatFrame(CWnd* bar, CSize minimum) : mBar(bar), mMinimum(minimum) {}

protected:
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        CMiniFrameWnd::OnSize(type, cx, cy);
        if (mBar && mBar->m_hWnd && ::GetParent(mBar->m_hWnd) == m_hWnd)
            mBar->MoveWindow(0, 0, cx, cy);
    }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info)
    {
        info->ptMinTrackSize.x = mMinimum.cx;
        info->ptMinTrackSize.y = mMinimum.cy;
    }
    afx_msg void OnClose() { ShowWindow(SW_HIDE); }

    CWnd* mBar;
    CSize mMinimum;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCoolFloatFrame, CMiniFrameWnd)
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_CLOSE()
END_MESSAGE_MAP()

DWORD SideOf(ULONG style)
{
    const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    for (DWORD side : sides)
        if (style & side)
            return side;
    return CBRS_ALIGN_TOP;
}
} // namespace

CCoolDialogBar::CCoolDialogBar()
    : mHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)), mShadow(::GetSysColor(COLOR_BTNSHADOW)),
      mCaptionHeight(::GetSystemMetrics(SM_CYSMCAPTION)),
      mMinTrack(::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK))
{
    mFaceBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    // The tracker's half-tone: every other pixel.
    const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    CBitmap bits;
    bits.CreateBitmap(8, 8, 1, 1, pattern);
    mHalftone.CreatePatternBrush(&bits);
}

CCoolDialogBar::~CCoolDialogBar()
{
    if (m_hWnd)
        DestroyWindow();
    if (mFloatFrame && mFloatFrame->m_hWnd)
        mFloatFrame->DestroyWindow(); // frees itself
}

BOOL CCoolDialogBar::CreateBar(CWnd* parent, const char* title, ULONG style)
{
    if (!parent || !parent->m_hWnd || m_hWnd)
        return FALSE;
    m_dwStyle = style & CBRS_ALL;
    mSide = SideOf(style);
    mTitle = title ? title : "";
    mDockFrame = DYNAMIC_DOWNCAST(CFrameWnd, parent);
    m_pDockSite = mDockFrame;
    LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                              static_cast<HBRUSH>(mFaceBrush.GetSafeHandle()));
    return CWnd::CreateEx(0, windowClass, mTitle, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                          parent, 0);
}

BOOL CCoolDialogBar::Create(CWnd* parent, CPanel* panel, const char* title, ULONG style)
{
    if (!panel || !CreateBar(parent, title, style))
        return FALSE;
    if (!panel->CreateInWindow(this))
    {
        DestroyWindow();
        return FALSE;
    }
    mDialog = panel;
    panel->ShowWindow(SW_SHOW);
    TakeDialogSizes(panel->GetNativeRect().Size());
    Relayout();
    return TRUE;
}

BOOL CCoolDialogBar::Create(CWnd* parent, CDialog* dialog, const char* title, UINT templateId, ULONG style)
{
    const SDialogTemplate* found = FindDialogTemplate(nullptr, MAKEINTRESOURCE(templateId), nullptr);
    if (!dialog || !found || !CreateBar(parent, title, style))
        return FALSE;
    SDialogTemplate child = CPanel::ChildTemplate(*found);
    if (!dialog->CreateIndirect(&child, this))
    {
        DestroyWindow();
        return FALSE;
    }
    dialog->m_lpDialogTemplate = nullptr; // the copy was for the creation only
    mDialog = dialog;
    dialog->ShowWindow(SW_SHOW);
    CRect made;
    dialog->GetWindowRect(&made);
    TakeDialogSizes(made.Size());
    Relayout();
    return TRUE;
}

void CCoolDialogBar::TakeDialogSizes(CSize dialog)
{
    mFloatSize = dialog;
    mHorzDockSize.cy = dialog.cy + mEdge + mBorder;
    mVertDockSize.cx = dialog.cx + mEdge + mBorder;
}

bool CCoolDialogBar::IsHorz() const
{
    return mSide == CBRS_ALIGN_TOP || mSide == CBRS_ALIGN_BOTTOM;
}

CRect CCoolDialogBar::GetInsets() const
{
    if (IsFloating())
        return CRect(0, 0, 0, 0);
    switch (mSide)
    {
        case CBRS_ALIGN_BOTTOM:
            return CRect(mGripper, mEdge, mBorder, mBorder);
        case CBRS_ALIGN_LEFT:
            return CRect(mBorder, mGripper, mEdge, mBorder);
        case CBRS_ALIGN_RIGHT:
            return CRect(mEdge, mGripper, mBorder, mBorder);
        default:
            return CRect(mGripper, mBorder, mBorder, mEdge);
    }
}

CPoint& CCoolDialogBar::ClientToWnd(CPoint& point) const
{
    CRect insets = GetInsets();
    point.x += insets.left;
    point.y += insets.top;
    return point;
}

CRect CCoolDialogBar::GetCloseButtonRect() const
{
    CRect window;
    GetClientRect(&window);
    if (IsHorz())
        return CRect(7, 10, 19, 22);
    return CRect(window.right - 21, 7, window.right - 10, 18);
}

CRect CCoolDialogBar::GetToggleButtonRect() const
{
    CRect button = GetCloseButtonRect();
    if (IsHorz())
        button.OffsetRect(0, 13);
    else
        button.OffsetRect(-13, 0);
    return button;
}

CRect CCoolDialogBar::GetEdgeRect() const
{
    CRect window;
    GetClientRect(&window);
    switch (mSide)
    {
        case CBRS_ALIGN_BOTTOM:
            return CRect(0, 0, window.right, mEdge);
        case CBRS_ALIGN_LEFT:
            return CRect(window.right - mEdge, 0, window.right, window.bottom);
        case CBRS_ALIGN_RIGHT:
            return CRect(0, 0, mEdge, window.bottom);
        default:
            return CRect(0, window.bottom - mEdge, window.right, window.bottom);
    }
}

CSize CCoolDialogBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    if (IsFloating())
        return mFloatSize;
    CRect frame;
    if (mDockFrame && mDockFrame->m_hWnd)
        mDockFrame->GetClientRect(&frame);
    if (horizontal)
        return CSize(stretch ? 0x7FFF : frame.Width() + 4, mHorzDockSize.cy);
    return CSize(mVertDockSize.cx, stretch ? 0x7FFF : frame.Height() + 4);
}

CSize CCoolDialogBar::CalcDynamicLayout(int, DWORD mode)
{
    if (mode & (LM_HORZDOCK | LM_VERTDOCK))
        return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
    return mFloatSize;
}

void CCoolDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    if (!mDialog || !mDialog->m_hWnd || !target)
        return;
    for (HWND child = ::GetWindow(mDialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id == 0 || id == static_cast<UINT>(IDC_STATIC) || id == 0xFFFF)
            continue;
        CCmdUI state;
        state.m_nID = id;
        state.m_pOther = CWnd::FromHandle(child);
        // Only push buttons are disabled for want of a handler, as dialog bars do.
        LRESULT code = ::SendMessage(child, WM_GETDLGCODE, 0, 0);
        bool button = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
        state.DoUpdate(target, disableIfNoHandler && button);
    }
}

void CCoolDialogBar::PlaceDialog()
{
    if (!mDialog || !mDialog->m_hWnd)
        return;
    CRect window, insets = GetInsets();
    GetClientRect(&window);
    mDialog->MoveWindow(insets.left, insets.top, std::max(0, window.Width() - insets.left - insets.right),
                        std::max(0, window.Height() - insets.top - insets.bottom));
}

void CCoolDialogBar::Relayout()
{
    if (!IsFloating() && mDockFrame)
        mDockFrame->RecalcLayout();
    PlaceDialog();
}

void CCoolDialogBar::ToggleDocking()
{
    if (!m_hWnd)
        return;
    if (IsFloating())
    {
        CCoolFloatFrame* frame = static_cast<CCoolFloatFrame*>(mFloatFrame);
        mFloatFrame = nullptr;
        m_dwStyle &= ~static_cast<DWORD>(CBRS_FLOATING);
        SetParent(mDockFrame);
        ShowWindow(SW_SHOW);
        if (frame)
            frame->DestroyWindow(); // frees itself
        Relayout();
        return;
    }
    if (!mDockFrame)
        return;
    CRect place;
    GetWindowRect(&place);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE;
    CRect outer(0, 0, mFloatSize.cx, mFloatSize.cy);
    ::AdjustWindowRectEx(&outer, style, FALSE, WS_EX_TOOLWINDOW);
    CCoolFloatFrame* frame = new CCoolFloatFrame(this, mMinTrack);
    if (!frame->CreateEx(0, nullptr, mTitle, style,
                         CRect(place.TopLeft(), CSize(outer.Width(), outer.Height())), mDockFrame))
        return; // freed by its failed creation
    mFloatFrame = frame;
    m_dwStyle |= CBRS_FLOATING;
    SetParent(frame);
    MoveWindow(0, 0, mFloatSize.cx, mFloatSize.cy);
    mDockFrame->RecalcLayout();
    PlaceDialog();
}

void CCoolDialogBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    PlaceDialog();
}

void CCoolDialogBar::OnLButtonDown(UINT flags, CPoint point)
{
    if (IsFloating())
    {
        CControlBar::OnLButtonDown(flags, point);
        return;
    }
    if (GetCloseButtonRect().PtInRect(point))
    {
        ShowWindow(SW_HIDE);
        Relayout();
    }
    else if (GetToggleButtonRect().PtInRect(point))
        ToggleDocking();
    else if (GetEdgeRect().PtInRect(point))
    {
        mTrackStart = point;
        StartTracking();
    }
    else
        CControlBar::OnLButtonDown(flags, point);
}

void CCoolDialogBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    // On the gripper strip (or anywhere on a floating bar): docked and floating change places.
    CRect insets = GetInsets();
    CRect window;
    GetClientRect(&window);
    bool onGripper = IsHorz() ? point.x < insets.left : point.y < insets.top;
    if (IsFloating() || onGripper)
        ToggleDocking();
    else
        CControlBar::OnLButtonDblClk(flags, point);
}

int CCoolDialogBar::FrameExtent() const
{
    CRect frame;
    if (mDockFrame && mDockFrame->m_hWnd)
        mDockFrame->GetClientRect(&frame);
    return IsHorz() ? frame.Height() : frame.Width();
}

CRect CCoolDialogBar::TrackerAt(CPoint point) const
{
    CRect window;
    GetClientRect(&window);
    CRect tracker;
    if (IsHorz())
        tracker = CRect(0, point.y - mEdge / 2, window.right, point.y - mEdge / 2 + mEdge);
    else
        tracker = CRect(point.x - mEdge / 2, 0, point.x - mEdge / 2 + mEdge, window.bottom);
    MapWindowPoints(mDockFrame, &tracker);
    return tracker;
}

void CCoolDialogBar::OnInvertTracker(const CRect& rect)
{
    if (!mDockFrame || rect.IsRectEmpty())
        return;
    CClientDC dc(mDockFrame);
    CBrush* old = dc.SelectObject(&mHalftone);
    dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    dc.SelectObject(old);
}

void CCoolDialogBar::StartTracking()
{
    if (mTracking || IsFloating())
        return;
    mTracking = true;
    SetCapture();
    mTrackEnd = mTrackStart;
    mTracker = TrackerAt(mTrackStart);
    OnInvertTracker(mTracker);
}

void CCoolDialogBar::OnMouseMove(UINT flags, CPoint point)
{
    if (!mTracking)
    {
        CControlBar::OnMouseMove(flags, point);
        return;
    }
    CRect next = TrackerAt(point);
    if (next.EqualRect(&mTracker))
        return;
    OnInvertTracker(mTracker);
    mTracker = next;
    OnInvertTracker(mTracker);
    mTrackEnd = point;
}

void CCoolDialogBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (!mTracking)
    {
        CControlBar::OnLButtonUp(flags, point);
        return;
    }
    mTrackEnd = point;
    StopTracking(true);
}

void CCoolDialogBar::OnCaptureChanged(CWnd* wnd)
{
    if (mTracking && wnd != this)
        StopTracking(false);
    CControlBar::OnCaptureChanged(wnd);
}

void CCoolDialogBar::StopTracking(bool accept)
{
    if (!mTracking)
        return;
    OnInvertTracker(mTracker);
    mTracking = false;
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (!accept)
        return;
    // The bar grows by the mouse's travel toward the frame's interior, within the frame, never below the
    // minimum size.
    CSize travel = mTrackEnd - mTrackStart;
    auto limit = [&](int size, int minimum) { return std::max(minimum, std::min(size, FrameExtent())); };
    switch (mSide)
    {
        case CBRS_ALIGN_BOTTOM:
            mHorzDockSize.cy = limit(mHorzDockSize.cy - travel.cy, mMinSize.cy);
            break;
        case CBRS_ALIGN_LEFT:
            mVertDockSize.cx = limit(mVertDockSize.cx + travel.cx, mMinSize.cx);
            break;
        case CBRS_ALIGN_RIGHT:
            mVertDockSize.cx = limit(mVertDockSize.cx - travel.cx, mMinSize.cx);
            break;
        default:
            mHorzDockSize.cy = limit(mHorzDockSize.cy + travel.cy, mMinSize.cy);
            break;
    }
    Relayout();
}

void CCoolDialogBar::DrawGripper(CDC& dc, const CRect& window)
{
    CRect close = GetCloseButtonRect(), toggle = GetToggleButtonRect();
    // The buttons: a cross closes, an arrow toggles docking.
    for (const CRect& button : {close, toggle})
        dc.Draw3dRect(&button, mHighlight, mShadow);
    CPen ink(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    CPen* old = dc.SelectObject(&ink);
    dc.MoveTo(close.left + 3, close.top + 3);
    dc.LineTo(close.right - 3, close.bottom - 3);
    dc.MoveTo(close.right - 4, close.top + 3);
    dc.LineTo(close.left + 2, close.bottom - 3);
    dc.MoveTo(toggle.left + 3, toggle.top + toggle.Height() / 2);
    dc.LineTo(toggle.right - 3, toggle.top + toggle.Height() / 2);
    dc.SelectObject(old);
    // Two 3-D grip lines 4 pixels apart along the strip.
    for (int line = 0; line < 2; ++line)
    {
        if (IsHorz())
            dc.Draw3dRect(7 + 4 * line, 38, 3, std::max(0, window.bottom - 10 - 38), mHighlight, mShadow);
        else
            dc.Draw3dRect(10, 7 + 4 * line, std::max(0, window.right - 38 - 10), 3, mHighlight, mShadow);
    }
}

void CCoolDialogBar::OnPaint()
{
    CPaintDC dc(this);
    CRect window;
    GetClientRect(&window);
    dc.FillRect(&window, &mFaceBrush);
    if (IsFloating())
        return;
    DrawGripper(dc, window);
    CRect edge = GetEdgeRect();
    dc.Draw3dRect(&edge, mHighlight, mShadow);
}
