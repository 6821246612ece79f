// The Qt side of window objects: the widgets of plain windows and top-level frames, and the bridge that
// turns Qt's events into window messages.

#include "ui/user/MessageQueue.h"
#include "ui/user/Window.h"
#include "ui/WinGdi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>
#include <QWindow>

namespace ui
{
namespace
{

thread_local bool tDefaultReached = false;
BOOL (*sPreTranslateHook)(MSG*) = nullptr;

CWindow* WindowOfObject(QObject* object)
{
    QVariant value = object->property(kHandleProperty);
    if (!value.isValid())
        return nullptr;
    CWindow* w = FindWindowObject(reinterpret_cast<HWND>(value.value<quintptr>()));
    return (w && !w->destroying) ? w : nullptr;
}

// Paints a plain window: WM_PAINT draws into the client image, which is then shown.
void PaintHost(CWindow* w, QWidget* widget, QPaintEvent* event)
{
    HWND hwnd = w->handle;
    QRect r = event->rect();
    if (!w->imageOnly || w->updatePending)
    {
        RECT rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        if (w->updatePending)
            UnionRect(&w->updateRect, &w->updateRect, &rect);
        else
        {
            w->updateRect = rect;
            w->eraseFlag = true; // exposed by Qt: the background is gone
        }
        w->updatePending = true;
        GetClientImage(hwnd);
        ++w->paintDepth;
        CallProc(w, WM_PAINT, 0, 0);
        if (!IsLiveWindow(hwnd))
            return;
        --w->paintDepth;
        w->updatePending = false;
        w->eraseFlag = false;
    }
    w->imageOnly = false;
    QImage* image = GetClientImage(hwnd);
    if (image)
    {
        QPainter painter(widget);
        painter.drawImage(r, *image, r);
    }
}

class CHostWidget : public QWidget
{
public:
    explicit CHostWidget(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (CWindow* w = WindowOfObject(this))
            PaintHost(w, this, event);
    }
};

// The Qt window of a top-level window: the menu bar above the client widget.
class CFrameWidget : public QWidget
{
public:
    explicit CFrameWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
    HWND owner = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (CWindow* w = WindowOfObject(this))
            LayoutFrame(w);
    }
};

// The frame of a plain child window with a border: the edges the styles ask for around the client.
class CBorderWidget : public QWidget
{
public:
    CBorderWidget(QWidget* parent, DWORD style, DWORD exStyle)
        : QWidget(parent), mStyle(style), mExStyle(exStyle)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect r = rect();
        auto edge = [&](int outer, int inner)
        {
            painter.setPen(ColorFromRef(GetSysColor(outer)));
            painter.drawLine(r.left(), r.top(), r.right(), r.top());
            painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
            painter.setPen(ColorFromRef(GetSysColor(inner)));
            painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
            r.adjust(1, 1, -1, -1);
        };
        if (mExStyle & WS_EX_CLIENTEDGE)
        {
            edge(COLOR_3DSHADOW, COLOR_3DHIGHLIGHT);
            edge(COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        }
        if (mExStyle & WS_EX_STATICEDGE)
            edge(COLOR_3DSHADOW, COLOR_3DHIGHLIGHT);
        if (mStyle & WS_BORDER)
            edge(COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    }

private:
    DWORD mStyle;
    DWORD mExStyle;
};

class CBridge : public QObject
{
public:
    bool eventFilter(QObject* object, QEvent* event) override;
};

CBridge* Bridge()
{
    static CBridge* sBridge = new CBridge;
    return sBridge;
}

bool SendInput(CWindow* w, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool eaten = false;
    DispatchInput(w, message, wParam, lParam, &eaten);
    return eaten;
}

bool MouseEvent(CWindow* w, QObject* object, QMouseEvent* e)
{
    QWidget* source = qobject_cast<QWidget*>(object);
    QPoint p = e->position().toPoint();
    if (source && w->client && source != w->client)
        p = source->mapTo(w->client, p);
    LPARAM lParam = MAKELPARAM((short)p.x(), (short)p.y());
    WPARAM keys = KeyFlags(e->buttons(), e->modifiers());
    UINT message = 0;
    bool doubles = w->IsControl() || (w->windowClass->style & CS_DBLCLKS);
    switch (e->type())
    {
        case QEvent::MouseMove:
            message = WM_MOUSEMOVE;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        {
            bool dbl = e->type() == QEvent::MouseButtonDblClick && doubles;
            if (e->button() == Qt::LeftButton)
                message = dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
            else if (e->button() == Qt::RightButton)
                message = dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
            else if (e->button() == Qt::MiddleButton)
                message = dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (e->button() == Qt::LeftButton)
                message = WM_LBUTTONUP;
            else if (e->button() == Qt::RightButton)
                message = WM_RBUTTONUP;
            else if (e->button() == Qt::MiddleButton)
                message = WM_MBUTTONUP;
            break;
        default:
            break;
    }
    if (message == 0)
        return false;
    return SendInput(w, message, keys, lParam);
}

bool KeyEvent(CWindow* w, QKeyEvent* e)
{
    HWND hwnd = w->handle;
    UINT vk = VirtualKeyFromQt(e->key());
    bool alt = (e->modifiers() & Qt::AltModifier) != 0;
    if (e->type() == QEvent::KeyPress)
    {
        LPARAM lParam = 1 | (e->isAutoRepeat() ? (1 << 30) : 0) | (alt ? (1 << 29) : 0);
        if (vk != 0)
        {
            // A dialog takes Tab, Enter and Escape before the control, unless the control claims them.
            if (HWND dialog = FindDialogOf(hwnd);
                dialog && (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) && !alt)
            {
                MSG msg{hwnd, WM_KEYDOWN, vk, lParam, 0, {0, 0}};
                bool reached = false;
                if (sPreTranslateHook)
                {
                    tDefaultReached = false;
                    if (sPreTranslateHook(&msg))
                        return !tDefaultReached;
                    reached = tDefaultReached;
                }
                (void)reached;
                if (HandleDialogKey(dialog, hwnd, vk, (e->modifiers() & Qt::ShiftModifier) != 0))
                    return true;
            }
            if (!IsLiveWindow(hwnd))
                return true;
            bool eaten = SendInput(w, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lParam);
            if (eaten || !IsLiveWindow(hwnd))
                return true;
        }
        QByteArray text = e->text().toUtf8();
        bool eaten = false;
        for (char c : text)
        {
            if (!IsLiveWindow(hwnd))
                return true;
            eaten = SendInput(w, alt ? WM_SYSCHAR : WM_CHAR, (WPARAM)(unsigned char)c, lParam) || eaten;
        }
        return eaten;
    }
    LPARAM lParam = 1 | (1 << 30) | (1u << 31) | (alt ? (1 << 29) : 0);
    if (vk == 0)
        return false;
    return SendInput(w, alt ? WM_SYSKEYUP : WM_KEYUP, vk, lParam);
}

HWND sLastFocus = nullptr;

bool CBridge::eventFilter(QObject* object, QEvent* event)
{
    CWindow* w = WindowOfObject(object);
    if (w == nullptr)
        return false;
    HWND hwnd = w->handle;
    bool isClient = object == w->client;
    bool isFrame = object == w->frame;
    switch (event->type())
    {
        case QEvent::Paint:
            if (isClient && w->IsControl() && w->proc != ControlProc)
            {
                // A subclass may paint the control itself.
                ApplyControlColors(w);
                if (!IsLiveWindow(hwnd))
                    return true;
                tDefaultReached = false;
                w->showImage = false;
                GetClientImage(hwnd);
                ++w->paintDepth;
                w->updatePending = true;
                QRect r = static_cast<QPaintEvent*>(event)->rect();
                w->updateRect = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
                w->eraseFlag = true;
                CallProc(w, WM_PAINT, 0, 0);
                if (!IsLiveWindow(hwnd))
                    return true;
                --w->paintDepth;
                w->updatePending = false;
                if (tDefaultReached)
                    return false;
                QPainter painter(w->client);
                painter.drawImage(r, w->image, r);
                return true;
            }
            if (isClient && w->IsControl())
                ApplyControlColors(w);
            return false;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (isFrame && !isClient)
                return false;
            return MouseEvent(w, object, static_cast<QMouseEvent*>(event)) || !w->IsControl();
        case QEvent::Wheel:
        {
            if (isFrame && !isClient)
                return false;
            auto* e = static_cast<QWheelEvent*>(event);
            QPoint g = e->globalPosition().toPoint();
            WPARAM wParam = MAKEWPARAM(KeyFlags(e->buttons(), e->modifiers()), (short)e->angleDelta().y());
            return SendInput(w, WM_MOUSEWHEEL, wParam, MAKELPARAM((short)g.x(), (short)g.y())) ||
                   !w->IsControl();
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (isFrame && !isClient)
                return false;
            return KeyEvent(w, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            if (isClient)
            {
                HWND previous = sLastFocus;
                sLastFocus = hwnd;
                CallProc(w, WM_SETFOCUS, (WPARAM)previous, 0);
            }
            return false;
        case QEvent::FocusOut:
            if (isClient)
            {
                QWidget* next = QApplication::focusWidget();
                HWND to = next ? HandleOf(next, true) : nullptr;
                if (sLastFocus == hwnd)
                    sLastFocus = nullptr;
                CallProc(w, WM_KILLFOCUS, (WPARAM)to, 0);
            }
            return false;
        case QEvent::Resize:
        case QEvent::Move:
            if (isClient)
                SendSizeAndMove(w);
            else if (isFrame && !w->frame->isWindow())
            {
                if (event->type() == QEvent::Resize)
                    LayoutFrame(w);
                else
                    SendSizeAndMove(w);
            }
            return false;
        case QEvent::Close:
            if (isFrame && w->frame->isWindow())
            {
                event->ignore();
                CallProc(w, WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }
            return false;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (isFrame && w->frame->isWindow())
                CallProc(w, WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE,
                         0);
            return false;
        case QEvent::Leave:
            if (isClient && w->trackLeave)
            {
                w->trackLeave = false;
                CallProc(w, WM_MOUSELEAVE, 0, 0);
            }
            return false;
        default:
            return false;
    }
}

} // namespace

void MarkDefaultReached()
{
    tDefaultReached = true;
}

void SetPreTranslateHook(BOOL (*hook)(MSG* msg))
{
    sPreTranslateHook = hook;
}

bool DispatchInput(CWindow* w, UINT message, WPARAM wParam, LPARAM lParam, bool* eaten)
{
    HWND hwnd = w->handle;
    MSG msg{hwnd, message, wParam, lParam, 0, {0, 0}};
    if (sPreTranslateHook)
    {
        tDefaultReached = false;
        if (sPreTranslateHook(&msg))
        {
            *eaten = !tDefaultReached || !w->IsControl();
            return tDefaultReached;
        }
    }
    if (!IsLiveWindow(hwnd))
    {
        *eaten = true;
        return false;
    }
    tDefaultReached = false;
    CallProc(w, msg.message, msg.wParam, msg.lParam);
    bool reached = tDefaultReached;
    *eaten = !IsLiveWindow(hwnd) || !w->IsControl() || !reached;
    return reached;
}

void InstallBridge(CWindow* w, QWidget* widget)
{
    widget->setProperty(kHandleProperty,
                        QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(w->handle)));
    widget->installEventFilter(Bridge());
}

void MakeWidgets(CWindow* w, int x, int y, int cx, int cy)
{
    if (w->messageOnly)
        return;
    CWindow* parent = w->IsChild() ? FindWindowObject(w->parent) : nullptr;
    QWidget* parentWidget = parent ? parent->client.data() : nullptr;
    QWidget* frame = nullptr;
    if (!w->IsChild())
    {
        Qt::WindowFlags flags = Qt::Window;
        if (w->exStyle & WS_EX_TOOLWINDOW)
            flags = Qt::Tool;
        if (w->exStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        if (!(w->style & WS_CAPTION) && (w->style & WS_POPUP))
            flags |= Qt::FramelessWindowHint;
        // An owned window is no Qt child of its owner: disabling the owner (a modal loop does) must
        // leave it working. It stays on top of its owner as the window system's transient.
        CWindow* owner = FindWindowObject(w->owner);
        QWidget* ownerWidget = owner && owner->frame ? owner->frame->window() : nullptr;
        auto* f = new CFrameWidget(nullptr, flags);
        if (ownerWidget)
        {
            f->winId();
            ownerWidget->winId();
            if (f->windowHandle() && ownerWidget->windowHandle())
                f->windowHandle()->setTransientParent(ownerWidget->windowHandle());
        }
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->setWindowTitle(FromText(w->text.c_str()));
        frame = f;
        parentWidget = f;
    }
    else if (!w->windowClass->factory)
    {
        // As AdjustWindowRectEx counts them.
        w->border = ((w->exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((w->exStyle & WS_EX_STATICEDGE) ? 1 : 0) +
                    ((w->style & WS_BORDER) ? 1 : 0);
        if (w->border > 0)
        {
            frame = new CBorderWidget(parentWidget, w->style, w->exStyle);
            parentWidget = frame;
        }
    }
    if (w->windowClass->factory)
    {
        CControl* control = w->windowClass->factory(w, parentWidget);
        w->control.reset(control);
        w->client = control->Widget();
    }
    else
    {
        w->client = new CHostWidget(parentWidget);
        if (w->windowClass->cursor)
            if (SIconObject* c = IconObject(w->windowClass->cursor); c && c->shape >= 0)
                w->client->setCursor(QCursor(static_cast<Qt::CursorShape>(c->shape)));
    }
    w->frame = frame ? frame : w->client.data();
    InstallBridge(w, w->client);
    if (frame && frame->isWindow())
    {
        InstallBridge(w, frame);
        frame->setGeometry(x, y, std::max(1, cx), std::max(1, cy));
        LayoutFrame(w);
    }
    else if (frame)
    {
        InstallBridge(w, frame);
        frame->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
        LayoutFrame(w);
        w->client->show();
        frame->setVisible(false);
    }
    else
    {
        w->client->setGeometry(x, y, std::max(0, cx), std::max(0, cy));
        w->client->setVisible(false);
    }

    if (w->style & WS_DISABLED)
        w->client->setEnabled(false);
}

void UpdateMenuBar(CWindow* w)
{
    if (!w->frame || w->frame == w->client)
        return;
    if (w->menu == nullptr)
    {
        if (w->menuBar)
            w->menuBar->hide();
        LayoutFrame(w);
        return;
    }
    if (!w->menuBar)
    {
        w->menuBar = new QMenuBar(w->frame);
        w->menuBar->setNativeMenuBar(false);
    }
    FillMenuBar(w->menu, w->menuBar, w->handle);
    w->menuBar->show();
    LayoutFrame(w);
}

WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace ui

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track)
        return FALSE;
    ui::CWindow* w = ui::FindWindowObject(track->hwndTrack);
    if (!w)
        return FALSE;
    if (track->dwFlags & TME_CANCEL)
        w->trackLeave = false;
    else if (track->dwFlags & TME_LEAVE)
        w->trackLeave = true;
    return TRUE;
}
