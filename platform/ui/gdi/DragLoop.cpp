// The modal drag of DoDragDrop. It runs inside the process, as OLE's loop does for the windows of its
// own program: the pointer's moves go to the drop target registered for the window under it (or for the
// nearest of that window's parents), and the button's release drops there. The dragged data never
// leaves the process, so what it refers to stays meaningful.

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "ui/gdi/DragData.h"
#include "ui/Ole.h"
#include "ui/user/Window.h"

#include <memory>

namespace
{

// The one effect of those the target asks for that the source allows, move first.
DROPEFFECT Allowed(DROPEFFECT wanted, DWORD allowed)
{
    for (DROPEFFECT effect : {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_LINK})
        if ((wanted & effect) && (allowed & effect))
            return effect;
    return DROPEFFECT_NONE;
}

Qt::CursorShape CursorOf(DROPEFFECT effect)
{
    switch (effect)
    {
        case DROPEFFECT_MOVE:
            return Qt::DragMoveCursor;
        case DROPEFFECT_COPY:
            return Qt::DragCopyCursor;
        case DROPEFFECT_LINK:
            return Qt::DragLinkCursor;
        default:
            return Qt::ForbiddenCursor;
    }
}

class CDragLoop : public QObject
{
public:
    CDragLoop(HDRAGDATA data, DWORD allowed) : mData(data), mAllowed(allowed) {}

    HRESULT Run(LPDWORD done)
    {
        QGuiApplication::setOverrideCursor(QCursor(CursorOf(DROPEFFECT_NONE)));
        qApp->installEventFilter(this);
        mLoop.exec();
        qApp->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
        // The release that ended the drag goes on to the widget that had it, once the drag is over, so
        // the widget that saw the press sees its release too.
        if (mRelease && mReleaseTo)
            QCoreApplication::postEvent(mReleaseTo, mRelease.release());
        *done = mDropped;
        return mDropped != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
            case QEvent::MouseMove:
            {
                auto* mouse = static_cast<QMouseEvent*>(event);
                // The button went up outside any window of the process: the drag ends where it is.
                if (!(mouse->buttons() & (Qt::LeftButton | Qt::RightButton)))
                    Finish(mouse->globalPosition().toPoint(), true);
                else
                    Move(mouse->globalPosition().toPoint(),
                         gdi::DragKeyState(mouse->buttons().toInt(), mouse->modifiers().toInt()));
                return true;
            }
            case QEvent::MouseButtonRelease:
            {
                auto* mouse = static_cast<QMouseEvent*>(event);
                mRelease.reset(mouse->clone());
                mReleaseTo = watched;
                Finish(mouse->globalPosition().toPoint(), true);
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                return true;
            case QEvent::ShortcutOverride:
                event->accept();
                return true;
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                    Finish(QPoint(), false);
                return true;
            case QEvent::KeyRelease:
                return true;
            default:
                return false;
        }
    }

private:
    // The window under the point that has a drop target, itself or the nearest parent with one.
    static HWND TargetAt(QPoint global)
    {
        QWidget* widget = QApplication::widgetAt(global);
        for (HWND hwnd = widget ? ui::HandleOf(widget, true) : nullptr; hwnd; hwnd = GetParent(hwnd))
        {
            if (gdi::DropTargetSinkOf(hwnd))
                return hwnd;
            if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
                break;
        }
        return nullptr;
    }

    static POINT ClientPoint(HWND hwnd, QPoint global)
    {
        POINT point{global.x(), global.y()};
        ScreenToClient(hwnd, &point);
        return point;
    }

    // Sinks are looked up anew for every call: a target window may go during the drag.
    void Leave()
    {
        if (IDropTargetSink* sink = gdi::DropTargetSinkOf(mTarget))
            sink->OnDragLeave(mTarget);
        mTarget = nullptr;
        mEffect = DROPEFFECT_NONE;
    }

    void Move(QPoint global, DWORD keys)
    {
        mKeys = keys;
        HWND target = TargetAt(global);
        if (target != mTarget)
        {
            Leave();
            mTarget = target;
            if (IDropTargetSink* sink = gdi::DropTargetSinkOf(target))
                mEffect =
                    Allowed(sink->OnDragEnter(target, mData, keys, ClientPoint(target, global)), mAllowed);
        }
        else if (IDropTargetSink* sink = gdi::DropTargetSinkOf(target))
            mEffect = Allowed(sink->OnDragOver(target, mData, keys, ClientPoint(target, global)), mAllowed);
        else
        {
            mTarget = nullptr;
            mEffect = DROPEFFECT_NONE;
        }
        QGuiApplication::changeOverrideCursor(QCursor(CursorOf(mEffect)));
    }

    void Finish(QPoint global, bool drop)
    {
        if (mFinished)
            return;
        mFinished = true;
        if (drop)
            Move(global, mKeys & ~(DWORD)(MK_LBUTTON | MK_RBUTTON));
        IDropTargetSink* sink = gdi::DropTargetSinkOf(mTarget);
        if (drop && sink && mEffect != DROPEFFECT_NONE && gdi::IsDragData(mData))
        {
            HWND target = mTarget;
            mTarget = nullptr;
            if (sink->OnDrop(target, mData, mEffect, ClientPoint(target, global)))
                mDropped = mEffect;
        }
        else
            Leave();
        mLoop.exit();
    }

    HDRAGDATA mData;
    DWORD mAllowed;
    QEventLoop mLoop;
    HWND mTarget = nullptr;
    DROPEFFECT mEffect = DROPEFFECT_NONE;
    DROPEFFECT mDropped = DROPEFFECT_NONE;
    DWORD mKeys = MK_LBUTTON;
    bool mFinished = false;
    std::unique_ptr<QMouseEvent> mRelease;
    QPointer<QObject> mReleaseTo;
};

} // namespace

HRESULT DoDragDrop(HDRAGDATA data, DWORD allowedEffects, LPDWORD effect)
{
    DWORD done = DROPEFFECT_NONE;
    HRESULT result = DRAGDROP_S_CANCEL;
    if (gdi::IsDragData(data) && qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        ui::IsUiThread())
    {
        CDragLoop loop(data, allowedEffects);
        result = loop.Run(&done);
    }
    if (effect)
        *effect = done;
    return result;
}
