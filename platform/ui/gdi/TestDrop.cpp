// The test hook's file drops: the drag events Qt gives a widget when files from another program are
// dropped on it.

#include "ui/gdi/DragData.h"
#include "ui/TestHook.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

bool TestDropFiles(HWND hwnd, const std::vector<std::string>& paths, int x, int y)
{
    QWidget* widget = gdi::DropSiteOf(hwnd);
    if (!widget)
        return false;
    QMimeData mime;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    mime.setUrls(urls);
    const QPoint at(x, y);
    const Qt::DropActions actions = Qt::CopyAction;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    if (!move.isAccepted() || move.dropAction() == Qt::IgnoreAction)
        return false;
    QDropEvent drop(QPointF(at), move.dropAction(), &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    TestProcessEvents();
    return drop.isAccepted();
}
