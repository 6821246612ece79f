#include "ui/user/Window.h"

#include "ui/CommCtrl.h"
#include "ui/gdi/GdiObjects.h"
#include "ui/screen/Screen.h"
#include "ui/user/MessageQueue.h"
#include "ui/user/UiLibrary.h"
#include "ui/WinGdi.h"
#include "win32/Error.h"
#include "win32/Thread.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#ifndef ERROR_INVALID_WINDOW_HANDLE
#define ERROR_INVALID_WINDOW_HANDLE 1400
#endif
#define ERROR_CANNOT_FIND_WND_CLASS_UI 1407
#define ERROR_CLASS_ALREADY_EXISTS_UI 1410
#define ERROR_TLW_WITH_WSCHILD_UI 1406
#define ERROR_WINDOW_OF_OTHER_THREAD_UI 1408
#define ERROR_INVALID_INDEX_UI 1413

namespace ui
{
namespace
{

// The handle table, the window classes and the top-level windows. Built when the library loads.
struct SWindowTables
{
    std::mutex lock;
    std::unordered_map<HWND, CWindow*> table;
    std::vector<std::unique_ptr<SWindowClass>> classes;
    std::vector<HWND> topLevels; // in creation order
};
SWindowTables* sWindows = nullptr;

uintptr_t sNextHandle = 0x20000;
ATOM sNextAtom = 0xC000;

thread_local void (*tCreateHook)(HWND, void*) = nullptr;
thread_local void* tCreateHookContext = nullptr;

QThread* sUiThread = nullptr;

HWND NewHandle()
{
    sNextHandle += 2;
    return reinterpret_cast<HWND>(sNextHandle);
}

CWindow* Require(HWND hwnd)
{
    CWindow* window = FindWindowObject(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

bool SameClassName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

} // namespace

// ---- Application --------------------------------------------------------------------------------------

bool IsUiThread()
{
    return sUiThread != nullptr && QThread::currentThread() == sUiThread;
}

} // namespace ui

void InitUiApplication(int argc, char** argv)
{
    if (QCoreApplication::instance() == nullptr)
    {
        static int sArgc = 1;
        static char sName[] = "feldana";
        static char* sArgv[] = {sName, nullptr};
        static std::vector<char*> sGiven;
        if (argc > 0 && argv != nullptr)
        {
            sGiven.assign(argv, argv + argc);
            sGiven.push_back(nullptr);
            sArgc = argc;
            new QApplication(sArgc, sGiven.data());
        }
        else
            new QApplication(sArgc, sArgv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    if (ui::sUiThread == nullptr)
    {
        ui::sUiThread = QCoreApplication::instance()->thread();
        ui::InitMessageQueue();
    }
    ui::EnsureBuiltInClasses();
}

namespace ui
{

// ---- The window table ---------------------------------------------------------------------------------

CWindow* FindWindowObject(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(sWindows->lock);
    auto found = sWindows->table.find(hwnd);
    return found == sWindows->table.end() ? nullptr : found->second;
}

bool IsLiveWindow(HWND hwnd)
{
    CWindow* window = FindWindowObject(hwnd);
    return window != nullptr && !window->destroying;
}

std::vector<HWND> AllWindows()
{
    std::lock_guard<std::mutex> lock(sWindows->lock);
    std::vector<HWND> all;
    for (auto& entry : sWindows->table)
        all.push_back(entry.first);
    return all;
}

std::vector<HWND> TopLevelWindows()
{
    std::lock_guard<std::mutex> lock(sWindows->lock);
    return sWindows->topLevels;
}

int CWindow::ClassExtraIndex(int index, size_t size) const
{
    if (index < 0 || (size_t)index + size > extra.size())
        return -1;
    return index;
}

// ---- Classes ------------------------------------------------------------------------------------------

SWindowClass* FindWindowClass(LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    if (IS_INTRESOURCE(name))
    {
        ATOM atom = (ATOM)(ULONG_PTR)name;
        for (auto& c : sWindows->classes)
            if (c->atom == atom)
                return c.get();
        return nullptr;
    }
    for (auto& c : sWindows->classes)
        if (SameClassName(c->name, name))
            return c.get();
    return nullptr;
}

void RegisterBuiltInClass(const char* name, WNDPROC proc, UINT style, ControlFactory factory, int wndExtra,
                          HBRUSH background, HCURSOR cursor)
{
    if (FindWindowClass(name))
        return;
    auto c = std::make_unique<SWindowClass>();
    c->name = name;
    c->proc = proc;
    c->style = style | CS_GLOBALCLASS;
    c->factory = factory;
    c->builtIn = true;
    c->wndExtra = wndExtra;
    c->background = background;
    c->cursor = cursor;
    c->atom = ++sNextAtom;
    sWindows->classes.push_back(std::move(c));
}

void EnsureBuiltInClasses()
{
    static bool sDone = false;
    if (sDone)
        return;
    sDone = true;
    // The dialog class answers to its name and to its atom.
    RegisterBuiltInClass("#32770", DefDlgProc, CS_DBLCLKS | CS_SAVEBITS, nullptr,
                         DWLP_USER + (int)sizeof(LONG_PTR), nullptr, nullptr);
    sWindows->classes.back()->atom = 0x8002;
    RegisterControlClasses();
}

} // namespace ui

using namespace ui;

ATOM RegisterClassEx(const WNDCLASSEX* wc)
{
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    EnsureBuiltInClasses();
    if (SWindowClass* existing = FindWindowClass(wc->lpszClassName))
    {
        if (!existing->builtIn)
        {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS_UI);
            return 0;
        }
    }
    auto c = std::make_unique<SWindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->clsExtra = std::max(0, wc->cbClsExtra);
    c->wndExtra = std::max(0, wc->cbWndExtra);
    c->classExtra.assign(c->clsExtra, 0);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->iconSmall = wc->hIconSm;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName != nullptr)
    {
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c->menuId = (UINT)(ULONG_PTR)wc->lpszMenuName;
        else
            c->menuName = wc->lpszMenuName;
    }
    c->atom = ++sNextAtom;
    ATOM atom = c->atom;
    // A class of the program's own with a built-in name (a superclass) is found first.
    sWindows->classes.insert(sWindows->classes.begin(), std::move(c));
    return atom;
}

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (wc == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEX ex{};
    ex.cbSize = sizeof(ex);
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return RegisterClassEx(&ex);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    SWindowClass* c = FindWindowClass(className);
    if (c == nullptr || c->builtIn)
        return FALSE;
    for (HWND hwnd : AllWindows())
        if (CWindow* w = FindWindowObject(hwnd); w && w->windowClass == c)
            return FALSE; // in use
    sWindows->classes.erase(std::remove_if(sWindows->classes.begin(), sWindows->classes.end(),
                                           [c](auto& p) { return p.get() == c; }),
                            sWindows->classes.end());
    return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, LPWNDCLASSEX wc)
{
    EnsureBuiltInClasses();
    SWindowClass* c = FindWindowClass(className);
    if (c == nullptr || wc == nullptr)
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS_UI);
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->clsExtra;
    wc->cbWndExtra = c->wndExtra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    wc->lpszMenuName =
        c->menuId ? MAKEINTRESOURCE(c->menuId) : (c->menuName.empty() ? nullptr : c->menuName.c_str());
    wc->lpszClassName = c->name.c_str();
    wc->hIconSm = c->iconSmall;
    return c->atom;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc)
{
    WNDCLASSEX ex{};
    if (!GetClassInfoEx(instance, className, &ex) || wc == nullptr)
        return FALSE;
    wc->style = ex.style;
    wc->lpfnWndProc = ex.lpfnWndProc;
    wc->cbClsExtra = ex.cbClsExtra;
    wc->cbWndExtra = ex.cbWndExtra;
    wc->hInstance = ex.hInstance;
    wc->hIcon = ex.hIcon;
    wc->hCursor = ex.hCursor;
    wc->hbrBackground = ex.hbrBackground;
    wc->lpszMenuName = ex.lpszMenuName;
    wc->lpszClassName = ex.lpszClassName;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return 0;
    return CopyText(w->windowClass->name, buffer, size);
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return 0;
    SWindowClass* c = w->windowClass;
    switch (index)
    {
        case GCLP_HBRBACKGROUND:
            return (ULONG_PTR)c->background;
        case GCLP_HCURSOR:
            return (ULONG_PTR)c->cursor;
        case GCLP_HICON:
            return (ULONG_PTR)c->icon;
        case GCLP_HICONSM:
            return (ULONG_PTR)c->iconSmall;
        case GCLP_WNDPROC:
            return (ULONG_PTR)c->proc;
        case GCL_STYLE:
            return c->style;
        case GCL_CBWNDEXTRA:
            return (ULONG_PTR)c->wndExtra;
        case GCL_CBCLSEXTRA:
            return (ULONG_PTR)c->clsExtra;
        case GCLP_HMODULE:
            return (ULONG_PTR)c->instance;
        default:
            if (index >= 0 && (size_t)index + sizeof(ULONG_PTR) <= c->classExtra.size())
            {
                ULONG_PTR value;
                memcpy(&value, c->classExtra.data() + index, sizeof(value));
                return value;
            }
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return 0;
    SWindowClass* c = w->windowClass;
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index)
    {
        case GCLP_HBRBACKGROUND:
            c->background = (HBRUSH)value;
            break;
        case GCLP_HCURSOR:
            c->cursor = (HCURSOR)value;
            break;
        case GCLP_HICON:
            c->icon = (HICON)value;
            break;
        case GCLP_HICONSM:
            c->iconSmall = (HICON)value;
            break;
        case GCLP_WNDPROC:
            c->proc = (WNDPROC)value;
            break;
        case GCL_STYLE:
            c->style = (UINT)value;
            break;
        default:
            if (index >= 0 && (size_t)index + sizeof(ULONG_PTR) <= c->classExtra.size())
                memcpy(c->classExtra.data() + index, &value, sizeof(value));
            else
                return 0;
    }
    return old;
}

DWORD GetClassLong(HWND hwnd, int index)
{
    return (DWORD)GetClassLongPtr(hwnd, index);
}

DWORD SetClassLong(HWND hwnd, int index, LONG value)
{
    return (DWORD)SetClassLongPtr(hwnd, index, value);
}

// ---- Creation and destruction -------------------------------------------------------------------------

namespace ui
{

void HookNextWindowCreation(void (*hook)(HWND, void*), void* context)
{
    tCreateHook = hook;
    tCreateHookContext = context;
}

LRESULT CallProc(CWindow* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = window->proc;
    if (proc == nullptr)
        return DefWindowProc(window->handle, message, wParam, lParam);
    return proc(window->handle, message, wParam, lParam);
}

} // namespace ui

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (proc == nullptr)
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    InitUiApplication();
    if (!IsUiThread())
    {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD_UI);
        return nullptr;
    }
    SWindowClass* c = FindWindowClass(className);
    if (c == nullptr)
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS_UI);
        return nullptr;
    }
    bool messageOnly = parent == HWND_MESSAGE;
    CWindow* parentWindow = messageOnly ? nullptr : FindWindowObject(parent);
    if ((style & WS_CHILD) && !messageOnly && parentWindow == nullptr)
    {
        SetLastError(ERROR_TLW_WITH_WSCHILD_UI);
        return nullptr;
    }
    if (messageOnly)
        style &= ~(DWORD)WS_VISIBLE;

    auto* w = new CWindow;
    w->windowClass = c;
    w->proc = c->proc;
    w->style = style;
    w->exStyle = exStyle;
    w->instance = instance;
    w->messageOnly = messageOnly;
    w->extra.assign((size_t)c->wndExtra, 0);
    if (windowName != nullptr && !IS_INTRESOURCE(windowName))
        w->text = windowName;
    if (style & WS_CHILD)
    {
        w->parent = parent;
        w->id = (LONG_PTR)menuOrId;
    }
    else if (parentWindow != nullptr)
    {
        // The owner of a top-level window is the top-level window of the one given.
        HWND owner = parent;
        while (CWindow* p = FindWindowObject(owner))
        {
            if (!p->IsChild())
                break;
            owner = p->parent;
        }
        w->owner = owner;
    }
    {
        std::lock_guard<std::mutex> lock(sWindows->lock);
        w->handle = NewHandle();
        sWindows->table[w->handle] = w;
        if (!(style & WS_CHILD) && !messageOnly)
            sWindows->topLevels.push_back(w->handle);
    }
    HWND hwnd = w->handle;
    if (parentWindow != nullptr && (style & WS_CHILD))
        parentWindow->children.push_back(hwnd);

    bool defaultPos = x == CW_USEDEFAULT;
    bool defaultSize = width == CW_USEDEFAULT;
    if (defaultPos)
        x = y = (style & WS_CHILD) ? 0 : 100;
    if (defaultSize)
    {
        width = (style & WS_CHILD) ? 0 : 640;
        height = (style & WS_CHILD) ? 0 : 480;
    }
    MakeWidgets(w, x, y, width, height);
    if (!(style & WS_CHILD) && menuOrId != nullptr)
    {
        w->menu = menuOrId;
        UpdateMenuBar(w);
    }
    else if (!(style & WS_CHILD) && (c->menuId != 0 || !c->menuName.empty()))
    {
        w->menu = LoadMenu(instance ? instance : c->instance,
                           c->menuId ? MAKEINTRESOURCE(c->menuId) : c->menuName.c_str());
        UpdateMenuBar(w);
    }

    if (tCreateHook != nullptr)
    {
        auto hook = tCreateHook;
        void* context = tCreateHookContext;
        tCreateHook = nullptr;
        tCreateHookContext = nullptr;
        hook(hwnd, context);
    }

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = messageOnly ? HWND_MESSAGE : parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = (LONG)style;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!(style & WS_CHILD))
    {
        MINMAXINFO info{};
        QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                        : QRect(0, 0, 1024, 768);
        info.ptMaxSize = {screen.width(), screen.height()};
        info.ptMaxTrackSize = {screen.width(), screen.height()};
        info.ptMinTrackSize = {1, 1};
        CallProc(w, WM_GETMINMAXINFO, 0, (LPARAM)&info);
        if (!IsLiveWindow(hwnd))
            return nullptr;
    }
    if (!CallProc(w, WM_NCCREATE, 0, (LPARAM)&cs) || !IsLiveWindow(hwnd))
    {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (CallProc(w, WM_CREATE, 0, (LPARAM)&cs) == -1 || !IsLiveWindow(hwnd))
    {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    w->created = true;
    if (w->control)
        w->control->Created();
    SendSizeAndMove(w);
    if (!IsLiveWindow(hwnd))
        return nullptr;
    if (parentWindow != nullptr && (style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, (WORD)w->id), (LPARAM)hwnd);
    if (!IsLiveWindow(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
    {
        w->style &= ~(DWORD)WS_VISIBLE;
        ShowWindow(hwnd, (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                         : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                 : SW_SHOW);
    }
    return IsLiveWindow(hwnd) ? hwnd : nullptr;
}

namespace
{

void DestroyTree(CWindow* w)
{
    HWND hwnd = w->handle;
    w->destroying = true;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    KillWindowTimers(hwnd);
    EndModalLoop(hwnd);
    CallProc(w, WM_DESTROY, 0, 0);
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        if (CWindow* cw = FindWindowObject(child); cw && !cw->destroying)
            DestroyTree(cw);
    CallProc(w, WM_NCDESTROY, 0, 0);
    // The widgets outlive the object until Qt deletes them; nothing of theirs may reach it meanwhile.
    if (w->control && w->client)
    {
        w->client->blockSignals(true);
        for (QObject* child : w->client->findChildren<QObject*>())
            child->blockSignals(true);
    }
    for (int i = 0; i < (int)EWindowSlot::Count; ++i)
        if (w->slotCleanups[i] && w->slotValues[i])
            w->slotCleanups[i](w->slotValues[i]);
    {
        std::lock_guard<std::mutex> lock(sWindows->lock);
        sWindows->table.erase(hwnd);
        sWindows->topLevels.erase(std::remove(sWindows->topLevels.begin(), sWindows->topLevels.end(), hwnd),
                                  sWindows->topLevels.end());
    }
    DropWindowMessages(hwnd);
    if (w->menu)
        DestroyMenu(w->menu);
    if (w->systemMenu)
        DestroyMenu(w->systemMenu);
    delete w;
}

} // namespace

BOOL DestroyWindow(HWND hwnd)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    if (w->destroying)
        return TRUE;
    if (!IsUiThread())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Owned windows go first.
    for (HWND other : TopLevelWindows())
        if (CWindow* o = FindWindowObject(other); o && o->owner == hwnd && !o->destroying)
            DestroyWindow(other);
    if (CWindow* still = FindWindowObject(hwnd); still == nullptr || still->destroying)
        return TRUE;

    bool wasChild = w->IsChild();
    HWND parent = w->parent;
    if (wasChild && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && IsLiveWindow(parent))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, (WORD)w->id), (LPARAM)hwnd);
    if (CWindow* still = FindWindowObject(hwnd); still == nullptr || still->destroying)
        return TRUE;

    QPointer<QWidget> outer = w->frame;
    if (outer)
        outer->hide();
    if (CWindow* p = FindWindowObject(parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
    DestroyTree(w);
    if (outer)
    {
        outer->setParent(nullptr);
        outer->deleteLater();
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    if (screen::IsForeignHandle(hwnd))
        return screen::WindowExists(screen::ForeignWindow(hwnd)) ? TRUE : FALSE;
    return IsLiveWindow(hwnd) ? TRUE : FALSE;
}

// ---- Window data --------------------------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return 0;
    switch (index)
    {
        case GWLP_WNDPROC:
            return (LONG_PTR)w->proc;
        case GWLP_HINSTANCE:
            return (LONG_PTR)w->instance;
        case GWLP_HWNDPARENT:
            return (LONG_PTR)(w->IsChild() ? w->parent : w->owner);
        case GWLP_ID:
            return w->id;
        case GWL_STYLE:
            return (LONG_PTR)(LONG)w->style;
        case GWL_EXSTYLE:
            return (LONG_PTR)(LONG)w->exStyle;
        case GWLP_USERDATA:
            return w->userData;
        default:
            if (index >= 0 && (size_t)index + sizeof(LONG_PTR) <= w->extra.size())
            {
                LONG_PTR value;
                memcpy(&value, w->extra.data() + index, sizeof(value));
                return value;
            }
            if (index >= 0 && (size_t)index + sizeof(LONG) <= w->extra.size())
            {
                LONG value;
                memcpy(&value, w->extra.data() + index, sizeof(value));
                return value;
            }
            SetLastError(ERROR_INVALID_INDEX_UI);
            return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index)
    {
        case GWLP_WNDPROC:
            w->proc = (WNDPROC)value;
            break;
        case GWLP_HINSTANCE:
            w->instance = (HINSTANCE)value;
            break;
        case GWLP_HWNDPARENT:
            if (w->IsChild())
                SetParent(hwnd, (HWND)value);
            else
                w->owner = (HWND)value;
            break;
        case GWLP_ID:
            w->id = value;
            break;
        case GWL_STYLE:
        case GWL_EXSTYLE:
        {
            struct
            {
                DWORD oldStyle;
                DWORD newStyle;
            } change{(DWORD)old, (DWORD)value};
            CallProc(w, WM_STYLECHANGING, (WPARAM)index, (LPARAM)&change);
            if (!IsLiveWindow(hwnd))
                return old;
            if (index == GWL_STYLE)
            {
                DWORD before = w->style;
                w->style = change.newStyle;
                if ((before ^ w->style) & WS_DISABLED)
                    if (w->client)
                        w->client->setEnabled(!(w->style & WS_DISABLED));
                if ((before ^ w->style) & WS_VISIBLE)
                    if (w->frame)
                        w->frame->setVisible((w->style & WS_VISIBLE) != 0);
            }
            else
                w->exStyle = change.newStyle;
            CallProc(w, WM_STYLECHANGED, (WPARAM)index, (LPARAM)&change);
            if (w->control)
            {
                bool handled = false;
                w->control->Handle(WM_STYLECHANGED, (WPARAM)index, (LPARAM)&change, handled);
            }
            break;
        }
        case GWLP_USERDATA:
            w->userData = value;
            break;
        default:
            if (index >= 0 && (size_t)index + sizeof(LONG_PTR) <= w->extra.size())
                memcpy(w->extra.data() + index, &value, sizeof(value));
            else if (index >= 0 && (size_t)index + sizeof(LONG) <= w->extra.size())
            {
                LONG v = (LONG)value;
                memcpy(w->extra.data() + index, &v, sizeof(v));
            }
            else
            {
                SetLastError(ERROR_INVALID_INDEX_UI);
                return 0;
            }
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    return (LONG)GetWindowLongPtr(hwnd, index);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    if (CWindow* w = FindWindowObject(hwnd);
        w && index >= 0 && (size_t)index + sizeof(LONG) <= w->extra.size())
    {
        LONG old;
        memcpy(&old, w->extra.data() + index, sizeof(old));
        memcpy(w->extra.data() + index, &value, sizeof(value));
        return old;
    }
    return (LONG)SetWindowLongPtr(hwnd, index, value);
}

namespace
{

// Atom names are kept as "#<number>", beside string names.
std::string PropKey(LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return name;
    std::string key = "#";
    key += std::to_string((ULONG_PTR)name);
    return key;
}

} // namespace

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data)
{
    CWindow* w = Require(hwnd);
    if (!w || name == nullptr)
        return FALSE;
    std::string key = PropKey(name);
    w->props[key] = data;
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || name == nullptr)
        return nullptr;
    std::string key = PropKey(name);
    auto found = w->props.find(key);
    return found == w->props.end() ? nullptr : found->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || name == nullptr)
        return nullptr;
    std::string key = PropKey(name);
    auto found = w->props.find(key);
    if (found == w->props.end())
        return nullptr;
    HANDLE data = found->second;
    w->props.erase(found);
    return data;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId)
{
    // Other programs' windows share the screen's input.
    if (screen::IsForeignHandle(hwnd))
    {
        unsigned long window = screen::ForeignWindow(hwnd);
        if (!screen::WindowExists(window))
            return 0;
        if (processId)
            *processId = screen::WindowProcess(window);
        return screen::kScreenInputThread;
    }
    if (!IsLiveWindow(hwnd))
        return 0;
    if (processId)
        *processId = (DWORD)getpid();
    return UiThreadId();
}

// ---- Hierarchy ----------------------------------------------------------------------------------------

HWND GetParent(HWND hwnd)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return nullptr;
    if (w->IsChild())
        return w->parent;
    if (w->style & WS_POPUP)
        return w->owner;
    return nullptr;
}

HWND SetParent(HWND child, HWND newParent)
{
    CWindow* w = Require(child);
    if (!w)
        return nullptr;
    CWindow* np = newParent ? FindWindowObject(newParent) : nullptr;
    if (newParent && !np)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND old = w->IsChild() ? w->parent : GetDesktopWindow();
    if (CWindow* op = FindWindowObject(w->parent))
        op->children.erase(std::remove(op->children.begin(), op->children.end(), child), op->children.end());
    bool visible = w->frame && w->frame->isVisible();
    if (np)
    {
        w->parent = newParent;
        np->children.push_back(child);
        if (w->frame && np->client)
        {
            QPoint pos = w->frame->pos();
            w->frame->setParent(np->client);
            w->frame->move(pos);
            w->frame->setVisible(visible || (w->style & WS_VISIBLE));
        }
        {
            std::lock_guard<std::mutex> lock(sWindows->lock);
            sWindows->topLevels.erase(
                std::remove(sWindows->topLevels.begin(), sWindows->topLevels.end(), child),
                sWindows->topLevels.end());
        }
    }
    else
    {
        w->parent = nullptr;
        if (w->frame)
        {
            w->frame->setParent(nullptr, Qt::Window);
            w->frame->setVisible(visible);
        }
        std::lock_guard<std::mutex> lock(sWindows->lock);
        if (std::find(sWindows->topLevels.begin(), sWindows->topLevels.end(), child) ==
            sWindows->topLevels.end())
            sWindows->topLevels.push_back(child);
    }
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return nullptr;
    switch (flags)
    {
        case GA_PARENT:
            return w->IsChild() ? w->parent : GetDesktopWindow();
        case GA_ROOT:
            while (w->IsChild() && FindWindowObject(w->parent))
                w = FindWindowObject(w->parent);
            return w->handle;
        case GA_ROOTOWNER:
        {
            HWND root = GetAncestor(hwnd, GA_ROOT);
            while (CWindow* r = FindWindowObject(root))
            {
                if (!r->owner || !FindWindowObject(r->owner))
                    break;
                root = GetAncestor(r->owner, GA_ROOT);
            }
            return root;
        }
        default:
            return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT command)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return nullptr;
    if (command == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (command == GW_OWNER)
        return w->IsChild() ? nullptr : w->owner;
    if (command == GW_ENABLEDPOPUP)
    {
        for (HWND other : TopLevelWindows())
            if (CWindow* o = FindWindowObject(other);
                o && o->owner == hwnd && IsWindowVisible(other) && IsWindowEnabled(other))
                return other;
        return nullptr;
    }
    std::vector<HWND> siblings;
    if (w->IsChild())
    {
        if (CWindow* p = FindWindowObject(w->parent))
            siblings = p->children;
    }
    else
        siblings = TopLevelWindows();
    if (siblings.empty())
        return nullptr;
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command)
    {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return (at == siblings.end() || at + 1 == siblings.end()) ? nullptr : *(at + 1);
        case GW_HWNDPREV:
            return (at == siblings.end() || at == siblings.begin()) ? nullptr : *(at - 1);
        default:
            return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    if (hwnd == nullptr)
    {
        auto tops = TopLevelWindows();
        return tops.empty() ? nullptr : tops.front();
    }
    return GetWindow(hwnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    while (w && w->IsChild())
    {
        if (w->parent == parent)
            return TRUE;
        w = FindWindowObject(w->parent);
    }
    return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    CWindow* w = FindWindowObject(parent);
    if (!w || !proc)
        return FALSE;
    std::vector<HWND> children = w->children;
    for (HWND child : children)
    {
        if (!IsLiveWindow(child))
            continue;
        if (!proc(child, param))
            return FALSE;
        if (!EnumChildWindows(child, proc, param) && IsLiveWindow(child))
        {
            // A stop in the subtree stops the walk.
            CWindow* c = FindWindowObject(child);
            if (c && !c->children.empty())
                return FALSE;
        }
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param)
{
    if (!proc)
        return FALSE;
    for (HWND hwnd : TopLevelWindows())
        if (IsLiveWindow(hwnd) && !proc(hwnd, param))
            return FALSE;
    return TRUE;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    SWindowClass* c = className ? FindWindowClass(className) : nullptr;
    if (className && !c)
        return nullptr;
    for (HWND hwnd : TopLevelWindows())
    {
        CWindow* w = FindWindowObject(hwnd);
        if (!w || w->destroying)
            continue;
        if (c && w->windowClass != c)
            continue;
        if (windowName && w->text != windowName)
            continue;
        return hwnd;
    }
    return nullptr;
}

HWND GetDesktopWindow()
{
    // The desktop is a window of its own: its rectangle is the screen's.
    static HWND sDesktop = nullptr;
    if (sDesktop == nullptr || !IsLiveWindow(sDesktop))
    {
        InitUiApplication();
        if (!IsUiThread())
            return sDesktop;
        auto* w = new CWindow;
        w->windowClass = FindWindowClass("#32770");
        w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        w->messageOnly = true;
        w->proc = DefWindowProc;
        w->text = "";
        std::lock_guard<std::mutex> lock(sWindows->lock);
        w->handle = NewHandle();
        sWindows->table[w->handle] = w;
        sDesktop = w->handle;
    }
    return sDesktop;
}

HWND GetForegroundWindow()
{
    if (IsUiThread())
        if (QWidget* active = QApplication::activeWindow())
            return HandleOf(active, true);
    // Another program's window, when the screen tells.
    return screen::ForeignHandle(screen::ForegroundWindow());
}

BOOL SetForegroundWindow(HWND hwnd)
{
    CWindow* w = Require(hwnd);
    if (!w || !w->frame)
        return FALSE;
    QWidget* top = w->frame->window();
    top->raise();
    top->activateWindow();
    return TRUE;
}

HWND GetActiveWindow()
{
    return GetForegroundWindow();
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = GetActiveWindow();
    SetForegroundWindow(hwnd);
    return old;
}

BOOL BringWindowToTop(HWND hwnd)
{
    CWindow* w = Require(hwnd);
    if (!w || !w->frame)
        return FALSE;
    w->frame->raise();
    if (CWindow* p = FindWindowObject(w->parent))
    {
        // Topmost among siblings comes first in the walk order.
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd), p->children.end());
        p->children.insert(p->children.begin(), hwnd);
    }
    return TRUE;
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    CWindow* w = FindWindowObject(parent);
    if (!w)
        return nullptr;
    RECT client;
    GetClientRect(parent, &client);
    if (!PtInRect(&client, point))
        return nullptr;
    for (HWND child : w->children)
    {
        CWindow* c = FindWindowObject(child);
        if (!c || !c->frame)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !IsWindowVisible(child))
            continue;
        if ((flags & CWP_SKIPDISABLED) && !IsWindowEnabled(child))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (c->frame->geometry().contains(QPoint(point.x, point.y)))
            return child;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

HWND WindowFromPoint(POINT point)
{
    // Qt's widgets are asked on the UI thread only; the screen tells of other programs' windows.
    if (!IsUiThread())
        return screen::ForeignHandle(screen::WindowAt(point.x, point.y));
    QWidget* widget = QApplication::widgetAt(QPoint(point.x, point.y));
    if (widget == nullptr)
    {
        // Offscreen platforms report no widget under a point: walk our own windows.
        auto tops = TopLevelWindows();
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        {
            RECT r;
            if (IsWindowVisible(*it) && GetWindowRect(*it, &r) && PtInRect(&r, point))
            {
                HWND found = *it;
                for (;;)
                {
                    POINT local = point;
                    ScreenToClient(found, &local);
                    HWND child = ChildWindowFromPointEx(found, local, CWP_SKIPINVISIBLE);
                    if (child == nullptr || child == found)
                        break;
                    found = child;
                }
                return found;
            }
        }
        return screen::ForeignHandle(screen::WindowAt(point.x, point.y));
    }
    return HandleOf(widget, true);
}

// ---- State --------------------------------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (w->messageOnly || !w->frame)
        return wasVisible;
    if (w->windowClass->name == TOOLTIPS_CLASS)
    {
        // A tool tip shows its tips itself; its window stays out of sight.
        if (command == SW_HIDE)
            w->style &= ~(DWORD)WS_VISIBLE;
        else
            w->style |= WS_VISIBLE;
        return wasVisible;
    }
    bool show = command != SW_HIDE;
    if (show != (wasVisible != 0))
    {
        CallProc(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsLiveWindow(hwnd))
            return wasVisible;
    }
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~(DWORD)WS_VISIBLE;
    QWidget* f = w->frame;
    switch (command)
    {
        case SW_HIDE:
            f->hide();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            if (f->isWindow())
                f->showMinimized();
            else
                f->show();
            w->style |= WS_MINIMIZE;
            w->style &= ~(DWORD)WS_MAXIMIZE;
            break;
        case SW_SHOWMAXIMIZED:
            if (f->isWindow())
                f->showMaximized();
            else
                f->show();
            w->style |= WS_MAXIMIZE;
            w->style &= ~(DWORD)WS_MINIMIZE;
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            if (f->isWindow() && (f->isMinimized() || f->isMaximized()))
                f->showNormal();
            else
                f->show();
            w->style &= ~(DWORD)(WS_MINIMIZE | WS_MAXIMIZE);
            break;
        default:
            f->show();
            break;
    }
    if (show && f->isWindow() && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
        command != SW_SHOWMINNOACTIVE)
    {
        f->raise();
        f->activateWindow();
    }
    SendSizeAndMove(w);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd)
{
    if (screen::IsForeignHandle(hwnd))
        return screen::WindowExists(screen::ForeignWindow(hwnd)) &&
               !screen::WindowIconic(screen::ForeignWindow(hwnd));
    CWindow* w = FindWindowObject(hwnd);
    while (w)
    {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->IsChild())
            return TRUE;
        w = FindWindowObject(w->parent);
    }
    return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if ((enable != 0) == (wasDisabled == 0))
        return wasDisabled;
    if (enable)
        w->style &= ~(DWORD)WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (!enable && w->client && w->client->hasFocus())
        w->client->clearFocus();
    if (w->client)
        w->client->setEnabled(enable != 0);
    if (w->frame && w->frame != w->client && w->frame->isWindow())
    {
        // A disabled top-level window takes no input, its menu bar included.
        w->frame->setEnabled(enable != 0);
    }
    CallProc(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    if (screen::IsForeignHandle(hwnd))
        return screen::WindowIconic(screen::ForeignWindow(hwnd)) ? TRUE : FALSE;
    CWindow* w = FindWindowObject(hwnd);
    if (!w || w->IsChild())
        return FALSE;
    return (w->frame && w->frame->isMinimized()) || (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || w->IsChild())
        return FALSE;
    return (w->frame && w->frame->isMaximized()) || (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL FlashWindow(HWND hwnd, BOOL)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || !w->frame)
        return FALSE;
    QApplication::alert(w->frame->window());
    return TRUE;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!IsLiveWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = 0;
    if (!IsLiveWindow(hwnd) || buffer == nullptr || size <= 0)
        return 0;
    return (int)SendMessage(hwnd, WM_GETTEXT, (WPARAM)size, (LPARAM)buffer);
}

int GetWindowTextLength(HWND hwnd)
{
    if (!IsLiveWindow(hwnd))
        return 0;
    return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

// ---- Geometry -----------------------------------------------------------------------------------------

namespace ui
{

int MenuBarHeight(CWindow* w)
{
    return (w->menuBar && w->menuBar->isVisibleTo(w->frame)) ? w->menuBar->sizeHint().height() : 0;
}

void LayoutFrame(CWindow* w)
{
    if (!w->frame || !w->client || w->frame == w->client)
        return;
    if (!w->frame->isWindow())
    {
        int b = w->border;
        w->client->setGeometry(b, b, std::max(0, w->frame->width() - 2 * b),
                               std::max(0, w->frame->height() - 2 * b));
        return;
    }
    int top = MenuBarHeight(w);
    if (w->menuBar)
        w->menuBar->setGeometry(0, 0, w->frame->width(), top);
    w->client->setGeometry(0, top, w->frame->width(), std::max(0, w->frame->height() - top));
}

void ApplyGeometry(CWindow* w, int x, int y, int cx, int cy, bool move, bool size)
{
    if (!w->frame)
        return;
    cx = std::max(0, cx);
    cy = std::max(0, cy);
    if (w->control)
        cy = w->control->VisibleHeight(cy);
    if (w->frame->isWindow())
    {
        // A top-level window's rectangle is its Qt window's, the system's decorations outside it.
        QRect r = w->frame->geometry();
        if (move)
            r.moveTo(x, y);
        if (size)
            r.setSize(QSize(std::max(1, cx), std::max(1, cy)));
        w->frame->setGeometry(r);
        LayoutFrame(w);
    }
    else
    {
        QRect r = w->frame->geometry();
        if (move)
            r.moveTo(x, y);
        if (size)
            r.setSize(QSize(cx, cy));
        w->frame->setGeometry(r);
    }
}

void SendSizeAndMove(CWindow* w)
{
    if (!w->client || !w->created)
        return;
    HWND hwnd = w->handle;
    QSize size = w->client->size();
    if (size != w->lastSize)
    {
        w->lastSize = size;
        WPARAM kind = SIZE_RESTORED;
        if (IsIconic(hwnd))
            kind = SIZE_MINIMIZED;
        else if (IsZoomed(hwnd))
            kind = SIZE_MAXIMIZED;
        CallProc(w, WM_SIZE, kind, MAKELPARAM(size.width(), size.height()));
        if (!IsLiveWindow(hwnd))
            return;
    }
    POINT origin{0, 0};
    if (w->IsChild())
    {
        QPoint p = w->frame ? w->frame->pos() : QPoint();
        origin = {p.x(), p.y()};
    }
    else
        ClientToScreen(hwnd, &origin);
    QPoint pos(origin.x, origin.y);
    if (pos != w->lastPos)
    {
        w->lastPos = pos;
        CallProc(w, WM_MOVE, 0, MAKELPARAM((short)origin.x, (short)origin.y));
    }
}

} // namespace ui

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    if (screen::IsForeignHandle(hwnd))
    {
        SIZE size;
        if (!rect || !screen::WindowClientSize(screen::ForeignWindow(hwnd), &size))
            return FALSE;
        *rect = {0, 0, size.cx, size.cy};
        return TRUE;
    }
    CWindow* w = Require(hwnd);
    if (!w || !rect)
        return FALSE;
    if (w->client)
        *rect = {0, 0, w->client->width(), w->client->height()};
    else if (hwnd == GetDesktopWindow())
        *rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    else
        *rect = {0, 0, 0, 0};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    if (screen::IsForeignHandle(hwnd))
        return rect && screen::WindowRect(screen::ForeignWindow(hwnd), rect) ? TRUE : FALSE;
    CWindow* w = Require(hwnd);
    if (!w || !rect)
        return FALSE;
    if (!w->frame)
    {
        // The desktop's rectangle is the screen's.
        if (hwnd == GetDesktopWindow())
            *rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        else
            *rect = {0, 0, 0, 0};
        return TRUE;
    }
    QPoint origin =
        w->frame->isWindow() ? w->frame->geometry().topLeft() : w->frame->mapToGlobal(QPoint(0, 0));
    *rect = {origin.x(), origin.y(), origin.x() + w->frame->width(), origin.y() + w->frame->height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    CWindow* w = Require(hwnd);
    if (!w || !point)
        return FALSE;
    if (!w->client)
        return TRUE;
    QPoint origin;
    if (w->frame && w->frame->isWindow())
        origin = w->frame->geometry().topLeft() + w->client->pos();
    else
        origin = w->client->mapToGlobal(QPoint(0, 0));
    point->x += origin.x();
    point->y += origin.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    POINT origin{0, 0};
    if (!ClientToScreen(hwnd, &origin) || !point)
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT a{0, 0}, b{0, 0};
    if (from)
        ClientToScreen(from, &a);
    if (to)
        ClientToScreen(to, &b);
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i)
    {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG((WORD)(short)dx, (WORD)(short)dy);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    RECT current;
    GetWindowRect(hwnd, &current);
    if (w->IsChild())
    {
        POINT p{current.left, current.top};
        ScreenToClient(w->parent, &p);
        current = {p.x, p.y, p.x + current.right - current.left, p.y + current.bottom - current.top};
    }
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE)
    {
        pos.x = current.left;
        pos.y = current.top;
    }
    if (flags & SWP_NOSIZE)
    {
        pos.cx = current.right - current.left;
        pos.cy = current.bottom - current.top;
    }
    if (!(flags & SWP_NOSENDCHANGING))
    {
        CallProc(w, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
        if (!IsLiveWindow(hwnd))
            return FALSE;
    }
    bool move = !(pos.flags & SWP_NOMOVE);
    bool size = !(pos.flags & SWP_NOSIZE);
    ApplyGeometry(w, pos.x, pos.y, pos.cx, pos.cy, move, size);
    if (!(pos.flags & SWP_NOZORDER) && w->frame)
    {
        if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)
            BringWindowToTop(hwnd);
        else if (insertAfter == HWND_BOTTOM)
        {
            w->frame->lower();
            if (CWindow* p = FindWindowObject(w->parent))
            {
                p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd),
                                  p->children.end());
                p->children.push_back(hwnd);
            }
        }
        else if (CWindow* after = FindWindowObject(insertAfter);
                 after && after->frame && w->IsChild() && after->parent == w->parent)
        {
            w->frame->stackUnder(after->frame);
            if (CWindow* p = FindWindowObject(w->parent))
            {
                p->children.erase(std::remove(p->children.begin(), p->children.end(), hwnd),
                                  p->children.end());
                auto at = std::find(p->children.begin(), p->children.end(), insertAfter);
                p->children.insert(at == p->children.end() ? at : at + 1, hwnd);
            }
        }
        if (insertAfter == HWND_TOPMOST && w->frame->isWindow())
            w->frame->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        else if (insertAfter == HWND_NOTOPMOST && w->frame->isWindow())
            w->frame->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
    if (pos.flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (pos.flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (pos.flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (!IsLiveWindow(hwnd))
        return TRUE;
    CallProc(w, WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    CWindow* w = Require(hwnd);
    if (!w || !placement)
        return FALSE;
    placement->flags = 0;
    placement->showCmd = !IsWindowVisible(hwnd) ? SW_HIDE
                         : IsIconic(hwnd)       ? SW_SHOWMINIMIZED
                         : IsZoomed(hwnd)       ? SW_SHOWMAXIMIZED
                                                : SW_SHOWNORMAL;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    RECT r;
    GetWindowRect(hwnd, &r);
    if (w->frame && w->frame->isWindow() && (IsIconic(hwnd) || IsZoomed(hwnd)))
    {
        QRect n = w->frame->normalGeometry();
        if (n.isValid())
            r = {n.left(), n.top(), n.left() + n.width(), n.top() + n.height()};
    }
    placement->rcNormalPosition = r;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    CWindow* w = Require(hwnd);
    if (!w || !placement)
        return FALSE;
    const RECT& r = placement->rcNormalPosition;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, (int)placement->showCmd);
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // The system frame of a top-level window lies outside its rectangle here; only the menu bar and the
    // borders drawn by the window itself count.
    int border = 0;
    if (style & WS_CHILD)
    {
        if (exStyle & WS_EX_CLIENTEDGE)
            border += 2;
        if (exStyle & WS_EX_STATICEDGE)
            border += 1;
        if (style & WS_BORDER)
            border += 1;
    }
    rect->left -= border;
    rect->top -= border;
    rect->right += border;
    rect->bottom += border;
    if (menu && !(style & WS_CHILD))
        rect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

// ---- Painting -----------------------------------------------------------------------------------------

namespace ui
{

QImage* GetClientImage(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || !w->client || !IsUiThread())
        return nullptr;
    QSize size = w->client->size().expandedTo(QSize(1, 1));
    if (w->image.size() != size)
    {
        QImage next(size, QImage::Format_RGB32);
        next.fill(Qt::white);
        if (!w->image.isNull())
        {
            for (int y = 0; y < std::min(next.height(), w->image.height()); ++y)
                memcpy(next.scanLine(y), w->image.constScanLine(y),
                       (size_t)std::min(next.width(), w->image.width()) * 4);
        }
        w->image = next;
    }
    return &w->image;
}

void ClientImageChanged(HWND hwnd, const RECT* rect)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || !w->client)
        return;
    if (w->control)
        w->showImage = true;
    if (w->paintDepth > 0)
        return; // shown when the paint ends
    w->imageOnly = true;
    if (rect)
        w->client->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        w->client->update();
}

bool GetPaintState(HWND hwnd, RECT* updateRect)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || w->paintDepth == 0)
        return false;
    if (updateRect)
        *updateRect = w->updateRect;
    return true;
}

bool TakeEraseFlag(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || !w->eraseFlag)
        return false;
    w->eraseFlag = false;
    return true;
}

void ValidatePaint(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w)
        return;
    w->updatePending = false;
    w->eraseFlag = false;
}

void SetWindowSlot(HWND hwnd, EWindowSlot slot, void* value, void (*cleanup)(void*))
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || slot >= EWindowSlot::Count)
        return;
    w->slotValues[(int)slot] = value;
    w->slotCleanups[(int)slot] = cleanup;
}

void* GetWindowSlot(HWND hwnd, EWindowSlot slot)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || slot >= EWindowSlot::Count)
        return nullptr;
    return w->slotValues[(int)slot];
}

QWidget* WidgetOf(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    return w ? w->client.data() : nullptr;
}

QWidget* FrameOf(HWND hwnd)
{
    CWindow* w = FindWindowObject(hwnd);
    return w ? w->frame.data() : nullptr;
}

HWND HandleOf(const QWidget* widget, bool searchParents)
{
    while (widget)
    {
        QVariant value = widget->property(kHandleProperty);
        if (value.isValid())
        {
            HWND hwnd = reinterpret_cast<HWND>(value.value<quintptr>());
            if (IsLiveWindow(hwnd))
                return hwnd;
        }
        if (!searchParents)
            return nullptr;
        widget = widget->parentWidget();
    }
    return nullptr;
}

} // namespace ui

namespace
{

void Invalidate(CWindow* w, LPCRECT rect, bool erase)
{
    if (!w->client)
        return;
    RECT client{0, 0, w->client->width(), w->client->height()};
    RECT r = rect ? *rect : client;
    IntersectRect(&r, &r, &client);
    if (w->updatePending)
        UnionRect(&w->updateRect, &w->updateRect, &r);
    else
        w->updateRect = r;
    w->updatePending = true;
    if (erase)
        w->eraseFlag = true;
    if (w->lockCount == 0)
        w->client->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

} // namespace

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase)
{
    if (hwnd == nullptr)
    {
        for (HWND top : TopLevelWindows())
            InvalidateRect(top, nullptr, erase);
        return TRUE;
    }
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    Invalidate(w, rect, erase != 0);
    if (w->control && w->client)
        w->client->update();
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    if (rect == nullptr)
        ValidatePaint(hwnd);
    else if (w->updatePending)
    {
        RECT left;
        if (SubtractRect(&left, &w->updateRect, rect))
            w->updateRect = left;
        else if (IsRectEmpty(&left))
            ValidatePaint(hwnd);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    CWindow* w = FindWindowObject(hwnd);
    if (!w || !w->updatePending)
    {
        if (rect)
            SetRectEmpty(rect);
        return FALSE;
    }
    if (rect)
        *rect = w->updateRect;
    return !IsRectEmpty(&w->updateRect);
}

BOOL UpdateWindow(HWND hwnd)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    if (w->client && w->updatePending && w->client->isVisible())
        w->client->repaint(QRect(w->updateRect.left, w->updateRect.top,
                                 w->updateRect.right - w->updateRect.left,
                                 w->updateRect.bottom - w->updateRect.top));
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN, UINT flags)
{
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        Invalidate(w, rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE)
        ValidateRect(hwnd, rect);
    if ((flags & RDW_INVALIDATE) && (flags & RDW_ALLCHILDREN))
        for (HWND child : std::vector<HWND>(w->children))
            RedrawWindow(child, nullptr, nullptr, flags & ~(UINT)RDW_UPDATENOW);
    if (w->control && w->client && (flags & RDW_INVALIDATE))
        w->client->update();
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(hwnd);
    return TRUE;
}

BOOL LockWindowUpdate(HWND hwnd)
{
    static HWND sLocked = nullptr;
    if (hwnd == nullptr)
    {
        CWindow* w = FindWindowObject(sLocked);
        sLocked = nullptr;
        if (w && w->frame)
        {
            w->frame->setUpdatesEnabled(true);
            w->lockCount = 0;
            if (w->updatePending && w->client)
                w->client->update();
        }
        return TRUE;
    }
    if (sLocked != nullptr && IsLiveWindow(sLocked))
        return FALSE; // one window at a time
    CWindow* w = Require(hwnd);
    if (!w)
        return FALSE;
    sLocked = hwnd;
    w->lockCount = 1;
    if (w->frame)
        w->frame->setUpdatesEnabled(false);
    return TRUE;
}

namespace ui
{

void StartWindowTables()
{
    sWindows = new SWindowTables;
}

void StopWindowTables()
{
    // Kept: windows are still destroyed after the library has unloaded its state (by Qt's own teardown and
    // by windows freed at exit), and each one looks itself up here.
    // The record stays reachable through its pointer, so it is not a leak.
}

} // namespace ui
