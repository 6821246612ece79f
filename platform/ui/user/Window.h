#pragma once

// The window objects behind HWND values, window classes, and the internal helpers the window system's
// files share. Internal to the ui library.

#include "ui/user/WindowObject.h"
#include "ui/WinUser.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenuBar;

namespace ui
{

class CWindow;
class CControl;

// The dynamic property of a client widget that holds its window handle.
constexpr const char* kHandleProperty = "ui.hwnd";

bool IsLiveWindow(HWND hwnd);

// Makes the built-in behaviour of a class: its Qt widget and control object. Null for plain windows.
using ControlFactory = CControl* (*)(CWindow* window, QWidget* parent);

struct SWindowClass
{
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    UINT menuId = 0;
    ATOM atom = 0;
    bool builtIn = false;
    ControlFactory factory = nullptr;
    std::vector<BYTE> classExtra;
};

// The built-in behaviour of a standard or common control. The control's window procedure (its class's
// procedure) passes its messages here.
class CControl
{
public:
    explicit CControl(CWindow* window) : mWindow(window) {}
    virtual ~CControl() = default;
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    // The Qt widget that shows the control (owned by the widget tree).
    virtual QWidget* Widget() const = 0;
    // Answers a message; sets handled to false to let DefWindowProc have it.
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
    // Called once the window exists and has its id, text and parent (after WM_CREATE).
    virtual void Created() {}
    // The colour message this control sends its parent before painting (0: none).
    virtual UINT ColorMessage() const { return 0; }
    // The control's own dialog code (WM_GETDLGCODE).
    virtual LRESULT DialogCode() const { return 0; }
    // The height the control shows when given a height (a combo box's includes its drop-down list).
    virtual int VisibleHeight(int height) const { return height; }

    // Runs f once the current events are done, unless the window is gone by then.
    template <class F>
    void Later(QObject* context, F f) const
    {
        HWND hwnd = Hwnd();
        QTimer::singleShot(0, context,
                           [hwnd, f]()
                           {
                               if (IsLiveWindow(hwnd))
                                   f();
                           });
    }

    CWindow* Window() const { return mWindow; }
    HWND Hwnd() const;
    HWND Parent() const;
    int Id() const;
    DWORD Style() const;
    // Sends WM_COMMAND (id, code) with this control to the parent.
    void NotifyCommand(UINT code) const;
    // Sends WM_NOTIFY to the parent; header is filled in (hwndFrom, idFrom, code).
    LRESULT NotifyParent(NMHDR* header, UINT code) const;
    // WM_SETFOCUS and WM_KILLFOCUS: sends setCode or killCode by WM_COMMAND (when notify holds) and
    // leaves the message to DefWindowProc.
    LRESULT FocusCommand(UINT message, UINT setCode, UINT killCode, bool notify, bool& handled) const;
    // The same by WM_NOTIFY (NM_SETFOCUS, NM_KILLFOCUS).
    LRESULT FocusNotify(UINT message, bool& handled) const;

protected:
    CWindow* mWindow;
};

// The factory of a built-in class whose control is T.
template <class T>
CControl* MakeControl(CWindow* window, QWidget* parent)
{
    return new T(window, parent);
}

class CWindow
{
public:
    HWND handle = nullptr;
    SWindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0; // child windows: the control id
    HWND parent = nullptr;
    HWND owner = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::string text;
    HMENU menu = nullptr;       // top-level windows: the menu bar
    HMENU systemMenu = nullptr; // made on demand
    HFONT font = nullptr;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    std::map<std::string, HANDLE> props;
    void* slotValues[(int)EWindowSlot::Count] = {};
    using SlotCleanup = void (*)(void*);
    SlotCleanup slotCleanups[(int)EWindowSlot::Count] = {};
    std::vector<HWND> children; // in creation order (the order GW_CHILD / GW_HWNDNEXT walk)

    QPointer<QWidget> frame;  // the outer widget: the Qt window of a top-level window, else = client
    QPointer<QWidget> client; // the client widget
    QPointer<QMenuBar> menuBar;
    std::unique_ptr<CControl> control;
    bool messageOnly = false;
    int border = 0; // a plain child window's border, drawn by its frame around the client area

    // Painting
    QImage image;
    RECT updateRect{0, 0, 0, 0};
    bool updatePending = false;
    bool eraseFlag = false;
    int paintDepth = 0;
    bool showImage = false; // a subclass painted a control's client image
    bool imageOnly = false; // a repaint only shows the client image (drawing through GetDC)

    // State
    bool destroying = false;
    bool created = false;
    bool dialog = false;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    int defaultId = 0; // DM_SETDEFID; 0: the default push button or IDOK
    int lockCount = 0;
    QSize lastSize{-1, -1};
    QPoint lastPos{INT32_MIN, INT32_MIN};
    bool trackLeave = false;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsControl() const { return control != nullptr; }
    int ClassExtraIndex(int index, size_t size) const;
};

// The window table. Lookup is safe from any thread; the object is used on the UI thread.
CWindow* FindWindowObject(HWND hwnd);
bool IsLiveWindow(HWND hwnd);
std::vector<HWND> AllWindows();
std::vector<HWND> TopLevelWindows();

SWindowClass* FindWindowClass(LPCSTR name);
// Registers a class of the layer itself.
void RegisterBuiltInClass(const char* name, WNDPROC proc, UINT style, ControlFactory factory,
                          int wndExtra = 0, HBRUSH background = nullptr, HCURSOR cursor = nullptr);
void RegisterControlClasses(); // the standard and common controls
void EnsureBuiltInClasses();

// The procedure of every built-in control class: passes messages to the window's CControl.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the window's procedure chain with the message (the caller is on the UI thread).
LRESULT CallProc(CWindow* window, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the built-in procedure got the last input or paint message given through DispatchInput.
bool DispatchInput(CWindow* window, UINT message, WPARAM wParam, LPARAM lParam, bool* eaten);

// Sends WM_WINDOWPOSCHANGED's WM_SIZE and WM_MOVE when the client changed.
void SendSizeAndMove(CWindow* window);
// Applies a rectangle (parent client coordinates, or screen coordinates for top-level windows).
void ApplyGeometry(CWindow* window, int x, int y, int cx, int cy, bool move, bool size);
// Makes the widgets of a window (called by CreateWindowEx).
void MakeWidgets(CWindow* window, int x, int y, int cx, int cy);
void InstallBridge(CWindow* window, QWidget* widget);
void LayoutFrame(CWindow* window);
void UpdateMenuBar(CWindow* window);
// Fills a Qt menu bar from a menu; chosen items send WM_COMMAND to the owner.
void FillMenuBar(HMENU menu, QMenuBar* bar, HWND owner);
int MenuBarHeight(CWindow* window);

// WM_ERASEBKGND's default: fills the client area with brush; 1 when it did (a brush and a context).
LRESULT EraseBackground(HWND hwnd, HDC dc, HBRUSH brush);
// Painting of a control: sends the colour message to the parent and applies the answer to the widget.
void ApplyControlColors(CWindow* window);

// Dialog helpers
bool IsDialogWindow(CWindow* window);
HWND FindDialogOf(HWND hwnd); // the nearest dialog among the window and its parents
bool HandleDialogKey(HWND dialog, HWND focus, UINT vk, bool shift);
HFONT DialogFont(const char* face, int pointSize);
SIZE DialogBaseUnits(HFONT font);

// Icons and cursors
struct SIconObject
{
    static constexpr uint32_t kMagic = 0x49434F4E; // "ICON"
    uint32_t magic = kMagic;
    QImage image;
    int hotX = 0;
    int hotY = 0;
    bool cursor = false;
    int shape = -1; // a Qt cursor shape for the standard cursors
    bool shared = false;
};
SIconObject* IconObject(HICON icon);
HICON MakeIcon(const QImage& image, bool cursor, int hotX, int hotY, bool shared);

// Text helpers (UTF-8)
QString FromText(LPCSTR text);
std::string ToText(const QString& text);
// Copies text into a caller's buffer as Windows does (cut, terminated); returns the characters copied.
int CopyText(const std::string& text, LPSTR buffer, int size);

// Keys
UINT VirtualKeyFromQt(int key);
// The MK_* key state of a mouse message.
WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
int QtKeyFromVirtualKey(UINT vk);

// Brushes: the colour of a brush (a GDI solid brush or COLOR_* + 1), true when it has one.
bool ColorOfBrush(HBRUSH brush, QColor* color);
QColor ColorFromRef(COLORREF ref);
COLORREF RefFromColor(const QColor& color);

} // namespace ui
