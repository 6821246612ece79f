#include "ui/afx/Frame.h"

#include "ui/afx/App.h"
#include "ui/afx/Menu.h"
#include "ui/afx/Private.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CLOSE()
ON_WM_INITMENUPOPUP()
ON_WM_SIZE()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    if (CWinApp* app = AfxGetApp())
        if (app->m_pMainWnd == this)
            app->m_pMainWnd = nullptr;
}

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle, void*)
{
    HMENU menu = nullptr;
    if (menuName)
    {
        menu = ::LoadMenu(nullptr, menuName);
        if (!menu)
        {
            PostNcDestroy();
            return FALSE;
        }
    }
    int x = rect.left, y = rect.top;
    int width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (x != CW_USEDEFAULT)
    {
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }
    mMenu = menu;
    // A failed creation ends in PostNcDestroy, which frees the object: nothing of it is touched after.
    return CreateEx(exStyle, className, windowName, style, x, y, width, height,
                    parent ? parent->m_hWnd : nullptr, menu, nullptr);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, AfxStandardCursor(IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // The docked control bars along the client area's sides, in the order they were made: bars along the
    // top and the bottom span the width, then those along the left and the right the height left between.
    if (!m_hWnd)
        return;
    CRect free;
    GetClientRect(&free);
    const DWORD sides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    for (DWORD side : sides)
    {
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            CControlBar* bar = DYNAMIC_DOWNCAST(CControlBar, CWnd::FromHandlePermanent(child));
            if (!bar || bar->IsFloating() || !(bar->GetStyle() & WS_VISIBLE) || !(bar->GetBarStyle() & side))
                continue;
            bool horizontal = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
            CSize size = bar->CalcFixedLayout(FALSE, horizontal);
            if (side == CBRS_ALIGN_TOP)
            {
                bar->MoveWindow(free.left, free.top, free.Width(), size.cy);
                free.top += size.cy;
            }
            else if (side == CBRS_ALIGN_BOTTOM)
            {
                bar->MoveWindow(free.left, free.bottom - size.cy, free.Width(), size.cy);
                free.bottom -= size.cy;
            }
            else if (side == CBRS_ALIGN_LEFT)
            {
                bar->MoveWindow(free.left, free.top, size.cx, free.Height());
                free.left += size.cx;
            }
            else
            {
                bar->MoveWindow(free.right - size.cx, free.top, size.cx, free.Height());
                free.right -= size.cx;
            }
        }
    }
}

void CFrameWnd::ActivateFrame(int command)
{
    ShowWindow(command == -1 ? SW_SHOW : command);
    UpdateWindow();
}

void CFrameWnd::OnClose()
{
    DestroyWindow();
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    Default();
    if (!popup || sysMenu)
        return;
    UpdatePopupItems(popup, m_bAutoMenuEnable);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CMiniFrameWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                           UINT id)
{
    // Its own CreateEx, picked by type: CWnd's, with one more defaulted argument, is visible too.
    using TCreateEx = BOOL (CMiniFrameWnd::*)(DWORD, LPCTSTR, LPCTSTR, DWORD, const RECT&, CWnd*, UINT);
    TCreateEx createEx = &CMiniFrameWnd::CreateEx;
    return (this->*createEx)(0, className, windowName, style, rect, parent, id);
}

BOOL CMiniFrameWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                             const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::CreateEx(exStyle | WS_EX_TOOLWINDOW, className, windowName, style, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                          (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr,
                          nullptr);
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return m_pDockSite ? m_pDockSite : GetParentFrame();
}

CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size;
    if (stretch)
    {
        CRect parent;
        if (CWnd* owner = GetParent())
            owner->GetClientRect(&parent);
        size = horizontal ? CSize(parent.Width(), 0) : CSize(0, parent.Height());
    }
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode)
{
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}
