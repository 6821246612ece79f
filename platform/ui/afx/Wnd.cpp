#include "ui/afx/Wnd.h"

#include "ui/afx/App.h"
#include "ui/afx/Controls.h"
#include "ui/afx/DataExchange.h"
#include "ui/afx/DC.h"
#include "ui/afx/Frame.h"
#include "ui/afx/Menu.h"
#include "ui/afx/Private.h"
#include "ui/user/WindowObject.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace
{
// Windows belong to the UI thread, but FromHandlePermanent may be asked from anywhere.
std::mutex sMapLock;
std::unordered_map<HWND, CWnd*>& PermanentMap()
{
    static auto* map = new std::unordered_map<HWND, CWnd*>;
    return *map;
}

// The messages being handled on this thread, innermost last (for Default and GetCurrentMessage).
thread_local std::vector<MSG> tMessages;

struct StCurrentMessage
{
    StCurrentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        MSG msg = {};
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        tMessages.push_back(msg);
    }
    ~StCurrentMessage() { tMessages.pop_back(); }
};

// The plainer wrappers a temporary wrapper took the place of (FromHandleOfKind): holders of those keep
// valid pointers until the window goes.
std::mutex sReplacedLock;
std::unordered_map<CWnd*, std::vector<CWnd*>>& ReplacedWrappers()
{
    static auto* map = new std::unordered_map<CWnd*, std::vector<CWnd*>>;
    return *map;
}

void DeleteTemporary(void* value)
{
    auto* wrapper = static_cast<CWnd*>(value);
    std::vector<CWnd*> replaced;
    {
        std::lock_guard<std::mutex> guard(sReplacedLock);
        auto found = ReplacedWrappers().find(wrapper);
        if (found != ReplacedWrappers().end())
        {
            replaced = std::move(found->second);
            ReplacedWrappers().erase(found);
        }
    }
    for (CWnd* old : replaced)
        delete old;
    delete wrapper;
}

bool IsCtlColor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// Asks a command's update handler whether the command is enabled, touching no item.
class CTestCmdUI : public CCmdUI
{
public:
    void Enable(BOOL on) override
    {
        mEnabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    BOOL mEnabled = TRUE;
};
} // namespace

// Class names handed out by AfxRegisterWndClass, one per set of attributes.
struct AfxWindowRegistry
{
    std::mutex lock;
    std::map<std::string, std::string> names;
    bool defaultRegistered = false;

    static AfxWindowRegistry& Get()
    {
        static auto* registry = new AfxWindowRegistry;
        return *registry;
    }

    LPCTSTR Register(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
    {
        char name[128];
        std::snprintf(name, sizeof(name), "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                      static_cast<void*>(background), static_cast<void*>(icon));
        std::lock_guard<std::mutex> guard(lock);
        auto found = names.find(name);
        if (found != names.end())
            return found->second.c_str();
        WNDCLASS wc = {};
        wc.style = classStyle;
        wc.lpfnWndProc = &CWnd::AfxWndProc;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        ::RegisterClass(&wc);
        return names.emplace(name, name).first->second.c_str();
    }

    void EnsureDefault()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (defaultRegistered)
            return;
        WNDCLASS wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &CWnd::AfxWndProc;
        wc.hCursor = AfxStandardCursor(IDC_ARROW);
        wc.lpszClassName = AFX_WND_CLASS;
        ::RegisterClass(&wc);
        defaultRegistered = true;
    }
};

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    return AfxWindowRegistry::Get().Register(classStyle, cursor, background, icon);
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_COMPAREITEM()
ON_WM_DELETEITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    delete mToolTip;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    std::lock_guard<std::mutex> guard(sMapLock);
    auto found = PermanentMap().find(hwnd);
    return found == PermanentMap().end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hwnd))
        return permanent;
    // A temporary wrapper lives in the window's framework slot and goes with the window.
    if (CWnd* temporary = static_cast<CWnd*>(ui::GetWindowSlot(hwnd, ui::EWindowSlot::Framework)))
        return temporary;
    CWnd* temporary = new CWnd;
    temporary->m_hWnd = hwnd;
    if (::IsWindow(hwnd))
        ui::SetWindowSlot(hwnd, ui::EWindowSlot::Framework, temporary, &DeleteTemporary);
    else
    {
        // Not a window of this layer (HWND_DESKTOP and the like): keep one wrapper per value.
        static std::mutex lock;
        static auto* others = new std::unordered_map<HWND, CWnd*>;
        std::lock_guard<std::mutex> guard(lock);
        CWnd*& slot = (*others)[hwnd];
        if (slot)
            delete temporary;
        else
            slot = temporary;
        return slot;
    }
    return temporary;
}

CWnd* CWnd::FromHandleOfKind(HWND hwnd, bool (*isKind)(CWnd* wnd), CWnd* (*make)())
{
    if (!hwnd)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(hwnd))
        return isKind(permanent) ? permanent : nullptr;
    if (!::IsWindow(hwnd))
        return nullptr;
    auto* plain = static_cast<CWnd*>(ui::GetWindowSlot(hwnd, ui::EWindowSlot::Framework));
    if (plain && isKind(plain))
        return plain;
    CWnd* wrapper = make();
    wrapper->m_hWnd = hwnd;
    if (plain)
    {
        // The plain wrapper stays alive, unmapped, until the window goes.
        std::lock_guard<std::mutex> guard(sReplacedLock);
        std::vector<CWnd*>& replaced = ReplacedWrappers()[wrapper];
        auto older = ReplacedWrappers().find(plain);
        if (older != ReplacedWrappers().end())
        {
            replaced = std::move(older->second);
            ReplacedWrappers().erase(older);
        }
        replaced.push_back(plain);
    }
    // Replacing the slot's value runs no cleanup for the old one: it is in the replaced list now.
    ui::SetWindowSlot(hwnd, ui::EWindowSlot::Framework, wrapper, &DeleteTemporary);
    return wrapper;
}

BOOL CWnd::Attach(HWND hwnd)
{
    if (!hwnd || m_hWnd)
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(sMapLock);
        PermanentMap()[hwnd] = this;
    }
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (hwnd)
    {
        std::lock_guard<std::mutex> guard(sMapLock);
        auto found = PermanentMap().find(hwnd);
        if (found != PermanentMap().end() && found->second == this)
            PermanentMap().erase(found);
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    if (old != &CWnd::AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent)
        return FALSE;
    HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::AttachCreated(HWND hwnd, CWnd* wnd)
{
    wnd->Attach(hwnd);
    WNDPROC old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
    if (old != &CWnd::AfxWndProc)
        wnd->m_pfnSuper = old;
}

namespace
{
// Whether the hooked creation reached its window (the object was attached, and may since be gone).
thread_local bool tHookFired = false;
} // namespace

void CWnd::HookWindowCreate(CWnd* wnd)
{
    AfxInstallToolTipFilter();
    tHookFired = false;
    ui::HookNextWindowCreation(
        [](HWND hwnd, void* context)
        {
            tHookFired = true;
            AttachCreated(hwnd, static_cast<CWnd*>(context));
        },
        wnd);
}

bool CWnd::UnhookWindowCreate()
{
    ui::HookNextWindowCreation(nullptr, nullptr);
    return tHookFired;
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result;
    {
        StCurrentMessage current(hwnd, message, wParam, lParam);
        result = wnd->WindowProc(message, wParam, lParam);
    }
    if (message == WM_NCDESTROY && FromHandlePermanent(hwnd) == wnd)
    {
        // The window is gone: the object lets go of it, then may free itself. The end of the main
        // window ends the application's message loop when one runs.
        wnd->m_pfnSuper = nullptr;
        wnd->Detach();
        if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == wnd)
        {
            thread->m_pMainWnd = nullptr;
            if (thread->mRunning)
                ::PostQuitMessage(0);
        }
        wnd->PostNcDestroy();
    }
    return result;
}

const MSG* CWnd::GetCurrentMessage()
{
    return tMessages.empty() ? nullptr : &tMessages.back();
}

LRESULT CWnd::Default()
{
    const MSG* msg = GetCurrentMessage();
    if (!msg)
        return 0;
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void*)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    if (!cs.lpszClass)
    {
        AfxWindowRegistry::Get().EnsureDefault();
        cs.lpszClass = AFX_WND_CLASS;
    }
    return CreateHooked(
        [&cs]
        {
            return ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                                    cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                                    cs.lpCreateParams);
        });
}

BOOL CWnd::DestroyWindow()
{
    HWND hwnd = m_hWnd;
    if (!hwnd)
        return FALSE;
    BOOL destroyed = ::DestroyWindow(hwnd);
    // The object may have freed itself in PostNcDestroy: touch it only while it still holds the window.
    if (FromHandlePermanent(hwnd) == this)
        Detach();
    return destroyed;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT scratch = 0;
    if (!result)
        result = &scratch;
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
    {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        LRESULT notifyResult = 0;
        if (!header || !OnNotify(wParam, lParam, &notifyResult))
            return FALSE;
        *result = notifyResult;
        return TRUE;
    }
    if (IsCtlColor(message))
    {
        UINT kind = message - WM_CTLCOLORMSGBOX;
        return DispatchEntries(WM_CTLCOLOR, 0, 0, wParam, lParam, result, &kind);
    }
    return DispatchEntries(message, 0, 0, wParam, lParam, result, nullptr);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control)
    {
        // Menus (0) and accelerators (1) are commands; one its update handler disables is not run.
        if (id == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.mEnabled)
            return TRUE;
        code = CN_COMMAND;
    }
    else
    {
        LRESULT reflected = 0;
        if (ReflectMessage(control, WM_COMMAND, wParam, lParam, &reflected))
            return TRUE;
        if (id == 0)
            return FALSE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    HWND control = header->hwndFrom;
    if (control && ReflectMessage(control, WM_NOTIFY, 0, lParam, result))
        return TRUE;
    UINT id = control ? static_cast<UINT>(::GetDlgCtrlID(control)) : static_cast<UINT>(header->idFrom);
    AFX_NOTIFY notify = {result, header};
    return OnCmdMsg(id, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::ReflectMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* wnd = FromHandlePermanent(child);
    if (!wnd)
        return FALSE;
    LRESULT scratch = 0;
    return wnd->OnChildNotify(message, wParam, lParam, result ? result : &scratch);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND)
        return DispatchEntries(WM_COMMAND + WM_REFLECT_BASE, HIWORD(wParam), 0, wParam, lParam, result,
                               nullptr);
    if (message == WM_NOTIFY)
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify = {result, header};
        return DispatchEntries(WM_NOTIFY + WM_REFLECT_BASE, header->code, 0, wParam, lParam, result, &notify);
    }
    if (IsCtlColor(message))
    {
        UINT kind = message - WM_CTLCOLORMSGBOX;
        return DispatchEntries(WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, wParam, lParam, result, &kind);
    }
    switch (message)
    {
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
        case WM_PARENTNOTIFY:
            return DispatchEntries(message + WM_REFLECT_BASE, 0, 0, wParam, lParam, result, nullptr);
        default:
            return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        ::SendMessage(child, message, wParam, lParam);
        if (deep && ::GetWindow(child, GW_CHILD))
            FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

int CWnd::SetDlgCtrlID(int id)
{
    return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, id));
}

CWnd* CWnd::GetOwner() const
{
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    return FromHandle(owner ? owner : ::GetParent(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND top = m_hWnd;
    for (HWND parent = top ? ::GetParent(top) : nullptr; parent; parent = ::GetParent(top))
        top = parent;
    return FromHandle(top);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr; parent; parent = ::GetParent(parent))
    {
        CWnd* wnd = FromHandlePermanent(parent);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

void CWnd::GetWindowText(CString& text) const
{
    int length = ::GetWindowTextLength(m_hWnd);
    char* buffer = text.GetBufferSetLength(length);
    ::GetWindowText(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetExStyle();
    DWORD changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(rect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(rect) + 1);
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(rect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(rect) + 1);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    CRect window;
    GetWindowRect(&window);
    CRect area;
    HWND parent = ::GetParent(m_hWnd);
    bool child = (GetStyle() & WS_CHILD) != 0;
    HWND around = alternateOwner ? alternateOwner->m_hWnd : (child ? parent : ::GetWindow(m_hWnd, GW_OWNER));
    if (child && parent)
    {
        ::GetClientRect(parent, &area);
        ::ScreenToClient(parent, reinterpret_cast<LPPOINT>(&window));
        ::ScreenToClient(parent, reinterpret_cast<LPPOINT>(&window) + 1);
    }
    else if (around && ::IsWindowVisible(around) && !::IsIconic(around))
        ::GetWindowRect(around, &area);
    else if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0))
        area.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    int x = area.left + (area.Width() - window.Width()) / 2;
    int y = area.top + (area.Height() - window.Height()) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc)
{
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* menu)
{
    return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const
{
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL));
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    if (!caption)
        caption = AfxGetAppName();
    return ::MessageBox(m_hWnd, text, caption, type);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    return 0;
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item)
    {
        text.Empty();
        return 0;
    }
    FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (const CDataExchange::SFailure&)
    {
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Default handlers: the window's own processing of the message being handled.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnNcDestroy()
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnSizing(UINT, LPRECT)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnMoving(UINT, LPRECT)
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseLeave()
{
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}
void CWnd::OnNcPaint()
{
    Default();
}
void CWnd::OnDropFiles(HDROP)
{
    Default();
}
void CWnd::OnInitMenu(CMenu*)
{
    Default();
}
void CWnd::OnHotKey(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysColorChange()
{
    Default();
}
void CWnd::OnParentNotify(UINT, LPARAM)
{
    Default();
}
void CWnd::OnCancelMode()
{
    Default();
}
void CWnd::OnSetFont(CFont*, BOOL)
{
    Default();
}

// Messages from controls go to the control first (reflection), then to the default processing.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* scrollBar)
{
    const MSG* msg = GetCurrentMessage();
    if (scrollBar && msg &&
        ReflectMessage(scrollBar->m_hWnd, msg->message, msg->wParam, msg->lParam, nullptr))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* scrollBar)
{
    const MSG* msg = GetCurrentMessage();
    if (scrollBar && msg &&
        ReflectMessage(scrollBar->m_hWnd, msg->message, msg->wParam, msg->lParam, nullptr))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT)
{
    const MSG* msg = GetCurrentMessage();
    LRESULT brush = 0;
    if (wnd && msg && ReflectMessage(wnd->m_hWnd, msg->message, msg->wParam, msg->lParam, &brush))
        return reinterpret_cast<HBRUSH>(brush);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    const MSG* msg = GetCurrentMessage();
    if (item && item->CtlType != ODT_MENU && msg &&
        ReflectMessage(item->hwndItem, msg->message, msg->wParam, msg->lParam, nullptr))
        return;
    Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    const MSG* msg = GetCurrentMessage();
    if (item && item->CtlType != ODT_MENU && msg &&
        ReflectMessage(::GetDlgItem(m_hWnd, id), msg->message, msg->wParam, msg->lParam, nullptr))
        return;
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT item)
{
    const MSG* msg = GetCurrentMessage();
    LRESULT result = 0;
    if (item && msg && ReflectMessage(item->hwndItem, msg->message, msg->wParam, msg->lParam, &result))
        return static_cast<int>(result);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT item)
{
    const MSG* msg = GetCurrentMessage();
    if (item && msg && ReflectMessage(item->hwndItem, msg->message, msg->wParam, msg->lParam, nullptr))
        return;
    Default();
}

void CWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    Default();
    if (!popup || sysMenu)
        return;
    UpdatePopupItems(popup, FALSE);
}

void CWnd::UpdatePopupItems(CMenu* popup, BOOL autoMenuEnable)
{
    // Each item's update handler along the command route decides its state.
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex)
    {
        state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
            continue; // separators and submenus
        state.DoUpdate(this, autoMenuEnable && state.m_nID < 0xF000);
    }
}

BOOL CWnd::EnableToolTips(BOOL enable)
{
    if (!enable)
    {
        if (mToolTip)
            mToolTip->Activate(FALSE);
        return TRUE;
    }
    if (!mToolTip)
    {
        mToolTip = new CToolTipCtrl;
        if (!mToolTip->Create(this))
        {
            delete mToolTip;
            mToolTip = nullptr;
            return FALSE;
        }
    }
    mToolTip->Activate(TRUE);
    AfxInstallToolTipFilter();
    return TRUE;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    // The child control under the point, with its id and a callback text.
    HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
    if (!child || child == m_hWnd)
        return -1;
    int id = ::GetDlgCtrlID(child);
    if (info)
    {
        info->hwnd = m_hWnd;
        info->uId = reinterpret_cast<UINT_PTR>(child);
        info->uFlags |= TTF_IDISHWND;
        info->lpszText = LPSTR_TEXTCALLBACK;
    }
    return id;
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    AfxDragAcceptFiles(m_hWnd, accept);
}

void CWnd::FilterToolTipMessage(MSG* msg)
{
    UINT message = msg->message;
    if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_LBUTTONUP &&
        message != WM_RBUTTONDOWN && message != WM_RBUTTONUP && message != WM_MBUTTONDOWN &&
        message != WM_MBUTTONUP)
        return;
    CWnd* owner = nullptr;
    for (HWND hwnd = msg->hwnd; hwnd && !owner; hwnd = ::GetParent(hwnd))
    {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->mToolTip && wnd->mToolTip->m_hWnd)
            owner = wnd;
    }
    if (!owner)
        return;
    POINT point = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    ::MapWindowPoints(msg->hwnd, owner->m_hWnd, &point, 1);
    TOOLINFO info = {};
    info.cbSize = sizeof(info);
    INT_PTR hit = owner->OnToolHitTest(CPoint(point), &info);
    if (hit != owner->mLastToolHit)
    {
        if (owner->mLastToolHit != -1)
            owner->mToolTip->SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&owner->mLastTool));
        owner->mLastToolHit = hit;
        if (hit != -1)
        {
            info.cbSize = sizeof(info);
            if (!info.hwnd)
                info.hwnd = owner->m_hWnd;
            if (!(info.uFlags & TTF_IDISHWND) && info.rect.left == info.rect.right)
                owner->GetClientRect(&info.rect);
            owner->mToolTip->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
            owner->mLastTool = info;
        }
    }
    if (hit != -1)
        owner->mToolTip->RelayEvent(msg);
}

BOOL CWnd::PreTranslateInput(MSG* msg)
{
    FilterToolTipMessage(msg);
    if (CWinThread* thread = AfxGetThread())
        return thread->PreTranslateMessage(msg);
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd))
    {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
    }
    return FALSE;
}

void AfxInstallToolTipFilter()
{
    static std::once_flag once;
    std::call_once(once, [] { ui::SetPreTranslateHook(&CWnd::PreTranslateInput); });
}
