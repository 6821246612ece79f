// The test hook: answers to modal prompts, input through the real widgets, and window grabs.

#include "ui/TestHook.h"
#include "ui/user/UiLibrary.h"
#include "ui/user/Window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include <deque>

namespace
{

struct SQueued
{
    EPromptKind kind;
    SPromptAnswer answer;
};

// The prompt responder, the queued answers and the prompt log. Built when the library loads.
struct SPromptHook
{
    PromptResponder responder;
    std::deque<SQueued> queued;
    std::vector<SPromptRequest> log;
};
SPromptHook* sPromptHook = nullptr;

void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QPointF local(pos);
    QPointF global(target->mapToGlobal(pos));
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// What follows the press is queued first, so a modal loop the press starts (a drag) sees the release;
// otherwise it arrives with the next events, right after the press.
void ClickWidget(QWidget* widget, QPoint pos, bool doubleClick)
{
    QPointer<QWidget> target = widget->childAt(pos) ? widget->childAt(pos) : widget;
    QPoint local = target == widget ? pos : target->mapFrom(widget, pos);
    auto later = [target, local](QEvent::Type type, Qt::MouseButtons buttons)
    {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [=]()
                           {
                               if (target)
                                   SendMouse(target, type, local, Qt::LeftButton, buttons);
                           });
    };
    later(QEvent::MouseButtonRelease, Qt::NoButton);
    if (doubleClick)
    {
        later(QEvent::MouseButtonDblClick, Qt::LeftButton);
        later(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    SendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
}

QWidget* KeyTarget(HWND hwnd)
{
    QWidget* widget = ui::WidgetOf(hwnd);
    if (!widget)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == widget || widget->isAncestorOf(focus)))
        return focus;
    if (widget->focusProxy())
        return widget->focusProxy();
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        return combo->lineEdit();
    return widget;
}

QString KeyText(UINT vk, bool shift)
{
    switch (vk)
    {
        case VK_RETURN:
            return QStringLiteral("\r");
        case VK_ESCAPE:
            return QString(QChar(0x1B));
        case VK_TAB:
            return QStringLiteral("\t");
        case VK_BACK:
            return QString(QChar(0x08));
        case VK_SPACE:
            return QStringLiteral(" ");
        default:
            break;
    }
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(shift ? (char)vk : (char)(vk - 'A' + 'a')));
    if (vk >= '0' && vk <= '9')
        return QString(QChar((char)vk));
    return QString();
}

} // namespace

void SetPromptResponder(PromptResponder responder)
{
    sPromptHook->responder = std::move(responder);
}

void QueuePromptAnswer(EPromptKind kind, SPromptAnswer answer)
{
    sPromptHook->queued.push_back({kind, std::move(answer)});
}

size_t ClearPromptResponder()
{
    size_t left = sPromptHook->queued.size();
    sPromptHook->queued.clear();
    sPromptHook->responder = nullptr;
    sPromptHook->log.clear();
    return left;
}

const std::vector<SPromptRequest>& GetPromptLog()
{
    return sPromptHook->log;
}

bool AskPromptResponder(const SPromptRequest& request, SPromptAnswer& answer)
{
    sPromptHook->log.push_back(request);
    if (!sPromptHook->queued.empty() && sPromptHook->queued.front().kind == request.kind)
    {
        answer = sPromptHook->queued.front().answer;
        sPromptHook->queued.pop_front();
        return true;
    }
    if (sPromptHook->responder)
        return sPromptHook->responder(request, answer);
    return false;
}

bool TestClick(HWND hwnd)
{
    QWidget* widget = ui::WidgetOf(hwnd);
    if (!widget)
        return false;
    return TestClickAt(hwnd, widget->width() / 2, widget->height() / 2);
}

bool TestClickAt(HWND hwnd, int x, int y, bool doubleClick)
{
    QWidget* widget = ui::WidgetOf(hwnd);
    if (!widget || !widget->isVisible())
        return false;
    ClickWidget(widget, QPoint(x, y), doubleClick);
    // The queued release, then what it posted in turn (a control's click notification).
    TestProcessEvents();
    TestProcessEvents();
    return true;
}

bool TestTypeText(HWND hwnd, const char* text)
{
    QWidget* target = KeyTarget(hwnd);
    if (!target || !text)
        return false;
    QString s = QString::fromUtf8(text);
    for (QChar c : s)
    {
        QPointer<QWidget> t = target;
        int key = c.isLetter() ? (int)c.toUpper().unicode() : (int)c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(t, &press);
        if (!t)
            break;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(t, &release);
    }
    TestProcessEvents();
    return true;
}

bool TestPressKey(HWND hwnd, UINT virtualKey, bool shift, bool control)
{
    QWidget* target = KeyTarget(hwnd);
    if (!target)
        return false;
    int key = ui::QtKeyFromVirtualKey(virtualKey);
    if (key == 0)
        return false;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (shift)
        modifiers |= Qt::ShiftModifier;
    if (control)
        modifiers |= Qt::ControlModifier;
    if (key == Qt::Key_Tab && shift)
        key = Qt::Key_Backtab;
    QString text = control ? QString() : KeyText(virtualKey, shift);
    QPointer<QWidget> t = target;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(t, &press);
    if (t)
    {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(t, &release);
    }
    TestProcessEvents();
    return true;
}

bool TestSelectItem(HWND hwnd, int index)
{
    QWidget* widget = ui::WidgetOf(hwnd);
    if (!widget)
        return false;
    QAbstractItemView* view = nullptr;
    QModelIndex item;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
    {
        if (index < 0 || index >= combo->count())
            return false;
        combo->showPopup();
        TestProcessEvents();
        view = combo->view();
        item = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    }
    else if (auto* items = widget->findChild<QAbstractItemView*>();
             items || qobject_cast<QAbstractItemView*>(widget))
    {
        view = qobject_cast<QAbstractItemView*>(widget) ? qobject_cast<QAbstractItemView*>(widget) : items;
        if (index < 0 || index >= view->model()->rowCount(view->rootIndex()))
            return false;
        item = view->model()->index(index, 0, view->rootIndex());
    }
    if (!view || !item.isValid())
        return false;
    view->scrollTo(item);
    QPoint center = view->visualRect(item).center();
    QWidget* viewport = view->viewport();
    SendMouse(viewport, QEvent::MouseButtonPress, center, Qt::LeftButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, center, Qt::LeftButton, Qt::NoButton);
    TestProcessEvents();
    return true;
}

bool TestDrag(HWND from, int x, int y, HWND to, int toX, int toY)
{
    QWidget* source = ui::WidgetOf(from);
    QWidget* target = to ? ui::WidgetOf(to) : nullptr;
    if (!source || !source->isVisible() || (to && (!target || !target->isVisible())))
        return false;
    QPointer<QWidget> pressed = source->childAt(x, y) ? source->childAt(x, y) : source;
    const QPoint pressAt = pressed == source ? QPoint(x, y) : pressed->mapFrom(source, QPoint(x, y));
    const QPoint overAt = target ? target->mapToGlobal(QPoint(toX, toY)) : QPoint(toX, toY);
    // As Qt delivers a pressed button's moves and release: to the widget that had the press, wherever the
    // pointer is. Past the drag distance first, then over the target twice (an entry and a move).
    const QPoint away = pressed->mapToGlobal(pressAt) +
                        QPoint(GetSystemMetrics(SM_CXDRAG) + 2, GetSystemMetrics(SM_CYDRAG) + 2);
    auto send = [pressed](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* at = pressed.data();
        // Should the pressed widget have gone meanwhile, the release still comes, so a drag ends.
        if (!at && type == QEvent::MouseButtonRelease && !QApplication::topLevelWidgets().isEmpty())
            at = QApplication::topLevelWidgets().first();
        if (at)
            SendMouse(at, type, at->mapFromGlobal(global), button, buttons);
    };
    QObject* context = QCoreApplication::instance();
    for (QPoint step : {away, overAt, overAt + QPoint(1, 0)})
        QTimer::singleShot(0, context,
                           [=]() { send(QEvent::MouseMove, step, Qt::NoButton, Qt::LeftButton); });
    QTimer::singleShot(
        0, context,
        [=]() { send(QEvent::MouseButtonRelease, overAt + QPoint(1, 0), Qt::LeftButton, Qt::NoButton); });
    SendMouse(pressed, QEvent::MouseButtonPress, pressAt, Qt::LeftButton, Qt::LeftButton);
    TestProcessEvents();
    return true;
}

void TestProcessEvents(int milliseconds)
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (milliseconds <= 0)
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        (int)std::max<qint64>(1, milliseconds - timer.elapsed()));
}

bool GrabWindowToPng(HWND hwnd, const char* path)
{
    QWidget* widget = ui::FrameOf(hwnd);
    if (!widget || !path)
        return false;
    QPixmap pixmap = widget->grab();
    return !pixmap.isNull() && pixmap.save(QString::fromUtf8(path), "PNG");
}

namespace ui
{

void StartPromptHook()
{
    sPromptHook = new SPromptHook;
}

void StopPromptHook()
{
    delete sPromptHook;
    sPromptHook = nullptr;
}

} // namespace ui
