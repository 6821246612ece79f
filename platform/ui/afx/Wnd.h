#pragma once

// CWnd: a window object of the framework over an HWND. A CWnd made by Create, CreateEx or SubclassWindow
// is permanent: the window's messages reach its WindowProc and so its message map, and the window is
// destroyed with the object. FromHandle gives a temporary wrapper for any other window.

#include "ui/afx/CmdTarget.h"
#include "ui/afx/Point.h"
#include "ui/afx/Rect.h"
#include "ui/afx/String.h"
#include "ui/CommCtrl.h"
#include "ui/Export.h"
#include "ui/WinUser.h"

class CDC;
class CFont;
class CMenu;
class CScrollBar;
class CDataExchange;
class CFrameWnd;
class CToolTipCtrl;

// The framework's number for the WM_CTLCOLOR* family in message maps and in reflection.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

class UI_API CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    // Destroys a window still attached to a permanent object.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }
    bool operator!=(const CWnd& other) const { return m_hWnd != other.m_hWnd; }

    // The permanent object of the window, else a temporary wrapper (kept until the window is destroyed);
    // null for null.
    static CWnd* FromHandle(HWND hwnd);
    // The permanent object of the window, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // As FromHandle, but of the framework class T: the typed getters of the controls (a list's header)
    // give their window this way. Null when the window's permanent object is of another class.
    template <class T>
    static T* FromHandleAs(HWND hwnd)
    {
        return static_cast<T*>(FromHandleOfKind(
            hwnd, [](CWnd* wnd) { return dynamic_cast<T*>(wnd) != nullptr; },
            []() -> CWnd* { return new T; }));
    }

    // Makes this the window's permanent object without taking its messages.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Makes this the window's permanent object and routes the window's messages through it.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // className null: the framework's default window class.
    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // Hooks of creation and destruction.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow();
    // Runs after the window is gone (the object is detached); windows that free themselves delete here.
    virtual void PostNcDestroy();

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message the parent reflected to this control; TRUE when handled (the parent then stops).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // The default processing of the message being handled.
    LRESULT Default();
    // Reflects a parent's message to the child's permanent object.
    static BOOL ReflectMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The message this thread is handling, or null outside a handler.
    static const MSG* GetCurrentMessage();

    // Data exchange with the controls: FALSE when a validation failed (the focus is on its control).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // Tool tips of the window's children: hit tests through OnToolHitTest, texts through TTN_NEEDTEXT.
    BOOL EnableToolTips(BOOL enable = TRUE);
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const;

    // Window functions.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessage(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessage(m_hWnd, message, wParam, lParam);
    }
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void GetDlgItem(int id, HWND* hwnd) const { *hwnd = ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id);
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* parent)
    {
        return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
    }
    CWnd* GetOwner() const;
    CWnd* GetWindow(UINT command) const { return FromHandle(::GetWindow(m_hWnd, command)); }
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
    CWnd* ChildWindowFromPoint(POINT point) const
    {
        return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
    }

    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

    void SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
    int GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
    {
        ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
    }
    void MapWindowPoints(CWnd* to, LPRECT rect) const
    {
        ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
    }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE)
    {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }
    BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
    void UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    static CWnd* WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr)
    {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    CMenu* GetSystemMenu(BOOL revert) const;

    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    HICON GetIcon(BOOL big) const;
    void DragAcceptFiles(BOOL accept = TRUE);

    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    // Dialog item helpers.
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int firstId, int lastId, int checkId)
    {
        ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
    }
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
    int GetDlgItemText(int id, LPTSTR buffer, int size) const
    {
        return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, size));
    }
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE)
    {
        ::SetDlgItemInt(m_hWnd, id, value, isSigned);
    }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
    }

    // Default handlers: each runs the window's default processing of its message.
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, LPRECT rect);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnMoving(UINT side, LPRECT rect);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    afx_msg int OnCompareItem(int id, LPCOMPAREITEMSTRUCT item);
    afx_msg void OnDeleteItem(int id, LPDELETEITEMSTRUCT item);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnInitMenu(CMenu* menu);
    // Also runs the update handlers (ON_UPDATE_COMMAND_UI) of the popup's items along the command route.
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnHotKey(UINT id, UINT modifiers, UINT key);
    afx_msg void OnSysColorChange();
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg void OnCancelMode();
    afx_msg void OnSetFont(CFont* font, BOOL redraw);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    static CWnd* FromHandleOfKind(HWND hwnd, bool (*isKind)(CWnd* wnd), CWnd* (*make)());

    // The window procedure before SubclassWindow, which default processing calls; null for windows of
    // the framework's own classes.
    WNDPROC m_pfnSuper = nullptr;
    // A tool tip control made by EnableToolTips, and the tool last found under the mouse.
    CToolTipCtrl* mToolTip = nullptr;
    INT_PTR mLastToolHit = -1;
    TOOLINFO mLastTool = {};
    // Shows the tool under the mouse for the nearest window with tool tips enabled.
    static void FilterToolTipMessage(MSG* msg);
    // The framework's pre-translation of input messages (tool tips, then PreTranslateMessage up the
    // window's parents); installed with the first framework window.
    static BOOL PreTranslateInput(MSG* msg);

    // Routes the window's messages to WindowProc: called for the windows of framework classes and for
    // subclassed windows.
    static LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The object the next window created on this thread attaches to on its first message.
    static void HookWindowCreate(CWnd* wnd);
    static bool UnhookWindowCreate();
    // Makes this object's window by create (which returns it) with the creation hook set; a window that
    // missed the hook is subclassed. A window that failed during its creation was destroyed again
    // (WM_NCDESTROY let this object go and may have freed it): then nothing of it is touched here.
    template <class F>
    BOOL CreateHooked(F create)
    {
        HookWindowCreate(this);
        HWND hwnd = create();
        bool attached = UnhookWindowCreate();
        if (!hwnd)
            return FALSE;
        if (!attached)
            SubclassWindow(hwnd);
        return TRUE;
    }
    // Runs the update handlers of a popup's items along the command route; with autoMenuEnable, items
    // below the system commands without a handler are disabled.
    void UpdatePopupItems(CMenu* popup, BOOL autoMenuEnable);
    // Attaches a window to its object for good (the first message of a window being created).
    static void AttachCreated(HWND hwnd, CWnd* wnd);

    friend class CDialog;
    friend class CWinApp;
    friend UI_API void AfxInstallToolTipFilter();
    friend UI_API LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon);
    friend struct AfxWindowRegistry;
};

// A class name for windows of the framework with these attributes; the same attributes give the same
// name. Windows of the class route their messages to their CWnd.
UI_API LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                   HICON icon = nullptr);

// The framework's default class for CWnd::Create without a class name.
#define AFX_WND_CLASS "AfxWnd"

// Window message map entries: the handlers named as CWnd declares them.
#define AFX_ON_VOID(msg, call)                                                                               \
    {msg, 0, 0, 0,                                                                                           \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_THIS->call;                                                                                     \
         return TRUE;                                                                                        \
     }},
#define AFX_ON_RESULT(msg, call)                                                                             \
    {msg, 0, 0, 0,                                                                                           \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         *afxResult = (LRESULT)(AFX_THIS->call);                                                             \
         return TRUE;                                                                                        \
     }},
#define AFX_LPARAM_POINT CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))

#define ON_WM_CREATE() AFX_ON_RESULT(WM_CREATE, OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_DESTROY() AFX_ON_VOID(WM_DESTROY, OnDestroy())
#define ON_WM_NCDESTROY() AFX_ON_VOID(WM_NCDESTROY, OnNcDestroy())
#define ON_WM_CLOSE() AFX_ON_VOID(WM_CLOSE, OnClose())
#define ON_WM_PAINT() AFX_ON_VOID(WM_PAINT, OnPaint())
#define ON_WM_ERASEBKGND()                                                                                   \
    AFX_ON_RESULT(WM_ERASEBKGND, OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))))
#define ON_WM_SIZE()                                                                                         \
    AFX_ON_VOID(WM_SIZE,                                                                                     \
                OnSize(static_cast<UINT>(wParam), (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)))
#define ON_WM_SIZING()                                                                                       \
    AFX_ON_VOID(WM_SIZING, OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)))
#define ON_WM_MOVE() AFX_ON_VOID(WM_MOVE, OnMove((int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)))
#define ON_WM_MOVING()                                                                                       \
    AFX_ON_VOID(WM_MOVING, OnMoving(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)))
#define ON_WM_TIMER() AFX_ON_VOID(WM_TIMER, OnTimer(static_cast<UINT_PTR>(wParam)))
#define ON_WM_SHOWWINDOW()                                                                                   \
    AFX_ON_VOID(WM_SHOWWINDOW, OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
#define ON_WM_ACTIVATE()                                                                                     \
    AFX_ON_VOID(WM_ACTIVATE, OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),    \
                                        static_cast<BOOL>(HIWORD(wParam))))
#define ON_WM_ENABLE() AFX_ON_VOID(WM_ENABLE, OnEnable(static_cast<BOOL>(wParam)))
#define ON_WM_GETMINMAXINFO()                                                                                \
    AFX_ON_VOID(WM_GETMINMAXINFO, OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)))
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    AFX_ON_VOID(WM_WINDOWPOSCHANGING, OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)))
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    AFX_ON_VOID(WM_WINDOWPOSCHANGED, OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)))
#define ON_WM_SETFOCUS()                                                                                     \
    AFX_ON_VOID(WM_SETFOCUS, OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS()                                                                                    \
    AFX_ON_VOID(WM_KILLFOCUS, OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_SETCURSOR()                                                                                    \
    AFX_ON_RESULT(WM_SETCURSOR, OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),                \
                                            LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_LBUTTONDOWN()                                                                                  \
    AFX_ON_VOID(WM_LBUTTONDOWN, OnLButtonDown(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_LBUTTONUP() AFX_ON_VOID(WM_LBUTTONUP, OnLButtonUp(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_LBUTTONDBLCLK()                                                                                \
    AFX_ON_VOID(WM_LBUTTONDBLCLK, OnLButtonDblClk(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_RBUTTONDOWN()                                                                                  \
    AFX_ON_VOID(WM_RBUTTONDOWN, OnRButtonDown(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_RBUTTONUP() AFX_ON_VOID(WM_RBUTTONUP, OnRButtonUp(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_RBUTTONDBLCLK()                                                                                \
    AFX_ON_VOID(WM_RBUTTONDBLCLK, OnRButtonDblClk(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_MBUTTONDOWN()                                                                                  \
    AFX_ON_VOID(WM_MBUTTONDOWN, OnMButtonDown(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_MBUTTONUP() AFX_ON_VOID(WM_MBUTTONUP, OnMButtonUp(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_MOUSEMOVE() AFX_ON_VOID(WM_MOUSEMOVE, OnMouseMove(static_cast<UINT>(wParam), AFX_LPARAM_POINT))
#define ON_WM_MOUSEWHEEL()                                                                                   \
    AFX_ON_RESULT(WM_MOUSEWHEEL,                                                                             \
                  OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), AFX_LPARAM_POINT))
#define ON_WM_MOUSELEAVE() AFX_ON_VOID(WM_MOUSELEAVE, OnMouseLeave())
#define ON_WM_MOUSEACTIVATE()                                                                                \
    AFX_ON_RESULT(WM_MOUSEACTIVATE, OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),        \
                                                    LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_CAPTURECHANGED()                                                                               \
    AFX_ON_VOID(WM_CAPTURECHANGED, OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))
#define ON_WM_KEYDOWN()                                                                                      \
    AFX_ON_VOID(WM_KEYDOWN, OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_KEYUP()                                                                                        \
    AFX_ON_VOID(WM_KEYUP, OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_CHAR() AFX_ON_VOID(WM_CHAR, OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_SYSKEYDOWN()                                                                                   \
    AFX_ON_VOID(WM_SYSKEYDOWN, OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_GETDLGCODE() AFX_ON_RESULT(WM_GETDLGCODE, OnGetDlgCode())
#define ON_WM_SYSCOMMAND() AFX_ON_VOID(WM_SYSCOMMAND, OnSysCommand(static_cast<UINT>(wParam), lParam))
#define ON_WM_QUERYDRAGICON() AFX_ON_RESULT(WM_QUERYDRAGICON, OnQueryDragIcon())
#define ON_WM_CONTEXTMENU()                                                                                  \
    AFX_ON_VOID(WM_CONTEXTMENU,                                                                              \
                OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), AFX_LPARAM_POINT))
#define ON_WM_NCHITTEST() AFX_ON_RESULT(WM_NCHITTEST, OnNcHitTest(AFX_LPARAM_POINT))
#define ON_WM_NCPAINT() AFX_ON_VOID(WM_NCPAINT, OnNcPaint())
#define ON_WM_HSCROLL()                                                                                      \
    AFX_ON_VOID(WM_HSCROLL,                                                                                  \
                OnHScroll(LOWORD(wParam), (UINT)(short)HIWORD(wParam),                                       \
                          reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
#define ON_WM_VSCROLL()                                                                                      \
    AFX_ON_VOID(WM_VSCROLL,                                                                                  \
                OnVScroll(LOWORD(wParam), (UINT)(short)HIWORD(wParam),                                       \
                          reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
// One entry for every WM_CTLCOLOR* message: wParam the DC, lParam the control; the kind (CTLCOLOR_*)
// travels in the thunk's extra data.
#define ON_WM_CTLCOLOR()                                                                                     \
    {WM_CTLCOLOR, 0, 0, 0,                                                                                   \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         *afxResult = (LRESULT)AFX_THIS->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),          \
                                                    CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),        \
                                                    *static_cast<UINT*>(afxExtra));                          \
         return TRUE;                                                                                        \
     }},
#define ON_WM_DRAWITEM()                                                                                     \
    AFX_ON_VOID(WM_DRAWITEM, OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)))
#define ON_WM_MEASUREITEM()                                                                                  \
    AFX_ON_VOID(WM_MEASUREITEM,                                                                              \
                OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)))
#define ON_WM_COMPAREITEM()                                                                                  \
    AFX_ON_RESULT(WM_COMPAREITEM,                                                                            \
                  OnCompareItem(static_cast<int>(wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)))
#define ON_WM_DELETEITEM()                                                                                   \
    AFX_ON_VOID(WM_DELETEITEM,                                                                               \
                OnDeleteItem(static_cast<int>(wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)))
#define ON_WM_DROPFILES() AFX_ON_VOID(WM_DROPFILES, OnDropFiles(reinterpret_cast<HDROP>(wParam)))
#define ON_WM_INITMENU()                                                                                     \
    AFX_ON_VOID(WM_INITMENU, OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam))))
#define ON_WM_INITMENUPOPUP()                                                                                \
    AFX_ON_VOID(WM_INITMENUPOPUP, OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)),        \
                                                  LOWORD(lParam), static_cast<BOOL>(HIWORD(lParam))))
#define ON_WM_HOTKEY()                                                                                       \
    AFX_ON_VOID(WM_HOTKEY, OnHotKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_SYSCOLORCHANGE() AFX_ON_VOID(WM_SYSCOLORCHANGE, OnSysColorChange())
#define ON_WM_PARENTNOTIFY() AFX_ON_VOID(WM_PARENTNOTIFY, OnParentNotify(LOWORD(wParam), lParam))
#define ON_WM_CANCELMODE() AFX_ON_VOID(WM_CANCELMODE, OnCancelMode())
#define ON_WM_SETFONT()                                                                                      \
    AFX_ON_VOID(WM_SETFONT,                                                                                  \
                OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)), static_cast<BOOL>(lParam)))

// The control's handler HBRUSH CtlColor(CDC* dc, UINT ctlColor) for the WM_CTLCOLOR* message its parent
// reflects; a null brush leaves the message to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    {WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0,                                                                 \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         HBRUSH afxBrush = AFX_THIS->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                \
                                              *static_cast<UINT*>(afxExtra));                                \
         *afxResult = (LRESULT)afxBrush;                                                                     \
         return afxBrush != nullptr;                                                                         \
     }},
#define ON_WM_HSCROLL_REFLECT()                                                                              \
    {WM_HSCROLL + WM_REFLECT_BASE, 0, 0, 0,                                                                  \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_THIS->HScroll(LOWORD(wParam), (UINT)(short)HIWORD(wParam));                                     \
         return TRUE;                                                                                        \
     }},
#define ON_WM_VSCROLL_REFLECT()                                                                              \
    {WM_VSCROLL + WM_REFLECT_BASE, 0, 0, 0,                                                                  \
     [](AFX_THUNK_ARGS) -> BOOL                                                                              \
     {                                                                                                       \
         AFX_THIS->VScroll(LOWORD(wParam), (UINT)(short)HIWORD(wParam));                                     \
         return TRUE;                                                                                        \
     }},

// A scroll bar control (the framework hands scroll messages their sender as one).
class UI_API CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)

public:
    CScrollBar() = default;
};
