#pragma once

// Frame windows: CFrameWnd (a top-level window that frees itself when destroyed and routes commands to
// the application), CMiniFrameWnd (a tool-window frame) and the control-bar base CControlBar.

#include "ui/afx/Rect.h"
#include "ui/afx/Wnd.h"
#include "ui/Export.h"
#include "ui/WinUser.h"

class CCmdUI;

class UI_API CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Position and size left to the window system.
    static const CRect rectDefault;

    // menuName: a menu of the resource chain, or null.
    using CWnd::Create; // the window forms stay callable beside this one
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCTSTR menuName = nullptr,
                        DWORD exStyle = 0, void* context = nullptr);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A frame window object is made with new and deleted when its window is gone.
    void PostNcDestroy() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void RecalcLayout(BOOL notify = TRUE);
    virtual void ActivateFrame(int command = -1);

    // Menu items without an update or command handler are disabled when their popup opens.
    BOOL m_bAutoMenuEnable = TRUE;

    afx_msg void OnClose();
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

protected:
    HMENU mMenu = nullptr;
};

class UI_API CMiniFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMiniFrameWnd)

public:
    CMiniFrameWnd() = default;
    // Hides the frame's form on purpose: both take four leading arguments of the same types.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent = nullptr, UINT id = 0);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent = nullptr, UINT id = 0);
    // The window base's position form, unchanged. Declared here rather than brought in with its rectangle
    // form, which would make a call of the rectangle form above ambiguous.
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr) override
    {
        return CWnd::CreateEx(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu,
                              param);
    }
};

// Control-bar styles (the bar's own bits).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
// CalcDynamicLayout modes.
#define LM_STRETCH 0x0001
#define LM_HORZ 0x0002
#define LM_MRUWIDTH 0x0004
#define LM_HORZDOCK 0x0008
#define LM_VERTDOCK 0x0010
#define LM_LENGTHY 0x0020
#define LM_COMMIT 0x0040

// A bar along a frame's side. It lays itself out through CalcFixedLayout/CalcDynamicLayout and updates
// its controls' state through OnUpdateCmdUI.
class UI_API CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar() = default;

    DWORD m_dwStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CWnd* m_pDockBar = nullptr;
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    BOOL IsHorzDocked() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    BOOL IsVertDocked() const { return (m_dwStyle & CBRS_ORIENT_VERT) != 0; }
    void EnableDocking(DWORD style) { mDockStyle = style & CBRS_ALIGN_ANY; }
    CFrameWnd* GetDockingFrame() const;

    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

protected:
    DWORD mDockStyle = 0;
};
