#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "ui/gdi/DragData.h"
#include "ui/Ole.h"
#include "ui/ShellApi.h"
#include "ui/user/Window.h"
#include "ui/user/WindowObject.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <unistd.h>

namespace
{

// ---- Clipboard formats ------------------------------------------------------------------------------

constexpr UINT kFirstFormat = 0xC000;

std::mutex& FormatLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& FormatNames()
{
    static std::vector<std::string> names;
    return names;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return text;
}

// The MIME type that carries a format through Qt's drag and drop.
const char kMimePrefix[] = "application/x-ostrel-clipformat;";

// Private formats may hold references that mean something only in the process that made them (a
// persistent object's address): their data carries the process it came from, and a drag of another
// process's private data is refused.
const char kProcessMime[] = "application/x-ostrel-process";

const QByteArray& ProcessToken()
{
    static const QByteArray token = []
    {
        std::random_device random;
        return QByteArray::number((qint64)getpid()) + ':' + QByteArray::number((quint64)random()) +
               QByteArray::number((quint64)random());
    }();
    return token;
}

QString MimeOf(UINT format)
{
    char name[256];
    if (format >= kFirstFormat && GetClipboardFormatNameA(format, name, sizeof(name)) > 0)
        return QString::fromLatin1(kMimePrefix) + QStringLiteral("name=") +
               QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(name)));
    return QString::fromLatin1(kMimePrefix) + QStringLiteral("id=") + QString::number(format);
}

UINT FormatOfMime(const QString& mime)
{
    QString prefix = QString::fromLatin1(kMimePrefix);
    if (!mime.startsWith(prefix))
        return 0;
    QString rest = mime.mid(prefix.size());
    if (rest.startsWith(QStringLiteral("name=")))
    {
        QByteArray name = QUrl::fromPercentEncoding(rest.mid(5).toLatin1()).toUtf8();
        return RegisterClipboardFormatA(name.constData());
    }
    if (rest.startsWith(QStringLiteral("id=")))
        return rest.mid(3).toUInt();
    return 0;
}

// ---- Drag data --------------------------------------------------------------------------------------

struct SDragData
{
    std::map<UINT, std::vector<uint8_t>> blocks;
};

std::mutex& DataLock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_set<SDragData*>& LiveData()
{
    static std::unordered_set<SDragData*> live;
    return live;
}

SDragData* DataOf(HDRAGDATA handle)
{
    std::lock_guard<std::mutex> guard(DataLock());
    auto* data = reinterpret_cast<SDragData*>(handle);
    return LiveData().count(data) ? data : nullptr;
}

HDRAGDATA Track(SDragData* data)
{
    std::lock_guard<std::mutex> guard(DataLock());
    LiveData().insert(data);
    return reinterpret_cast<HDRAGDATA>(data);
}

void Untrack(SDragData* data)
{
    std::lock_guard<std::mutex> guard(DataLock());
    LiveData().erase(data);
}

// The data of a Qt drag, for the length of one call to a sink.
struct StMimeData
{
    SDragData data;
    HDRAGDATA handle;
    explicit StMimeData(const QMimeData* mime)
    {
        if (mime)
            for (const QString& type : mime->formats())
                if (UINT format = FormatOfMime(type))
                {
                    QByteArray bytes = mime->data(type);
                    data.blocks[format].assign(bytes.begin(), bytes.end());
                }
        handle = Track(&data);
    }
    ~StMimeData() { Untrack(&data); }
};

// ---- Drops ------------------------------------------------------------------------------------------

struct SDrop
{
    HWND window = nullptr;
    std::vector<std::string> paths;
    POINT point{0, 0};
    bool inClient = true;
};

std::mutex& DropLock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_set<SDrop*>& LiveDrops()
{
    static std::unordered_set<SDrop*> live;
    return live;
}

SDrop* DropOf(HDROP handle)
{
    std::lock_guard<std::mutex> guard(DropLock());
    auto* drop = reinterpret_cast<SDrop*>(handle);
    return LiveDrops().count(drop) ? drop : nullptr;
}

Qt::DropAction ActionOf(DROPEFFECT effect, Qt::DropActions possible)
{
    if ((effect & DROPEFFECT_MOVE) && (possible & Qt::MoveAction))
        return Qt::MoveAction;
    if ((effect & DROPEFFECT_COPY) && (possible & Qt::CopyAction))
        return Qt::CopyAction;
    if ((effect & DROPEFFECT_LINK) && (possible & Qt::LinkAction))
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DROPEFFECT EffectOf(Qt::DropAction action)
{
    switch (action)
    {
        case Qt::MoveAction:
        case Qt::TargetMoveAction:
            return DROPEFFECT_MOVE;
        case Qt::CopyAction:
            return DROPEFFECT_COPY;
        case Qt::LinkAction:
            return DROPEFFECT_LINK;
        default:
            return DROPEFFECT_NONE;
    }
}

std::vector<std::string> LocalFiles(const QMimeData* mime)
{
    std::vector<std::string> paths;
    if (mime && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

bool HasOwnFormats(const QMimeData* mime)
{
    if (!mime)
        return false;
    for (const QString& type : mime->formats())
        if (FormatOfMime(type))
            return true;
    return false;
}

bool FromAnotherProcess(const QMimeData* mime)
{
    return HasOwnFormats(mime) && mime->data(QString::fromLatin1(kProcessMime)) != ProcessToken();
}

// What a window accepts, watching its widget's drag and drop events.
class CDropWatcher : public QObject
{
public:
    explicit CDropWatcher(HWND window) : mWindow(window) {}
    ~CDropWatcher() override
    {
        // Drops nobody finished go with the window.
        std::lock_guard<std::mutex> guard(DropLock());
        for (auto it = LiveDrops().begin(); it != LiveDrops().end();)
            if ((*it)->window == mWindow)
            {
                delete *it;
                it = LiveDrops().erase(it);
            }
            else
                ++it;
    }

    bool acceptFiles = false;
    IDropTargetSink* sink = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                return Over(static_cast<QDragMoveEvent*>(event), event->type() == QEvent::DragEnter);
            case QEvent::DragLeave:
                if (mSinkEntered && sink)
                    sink->OnDragLeave(mWindow);
                mSinkEntered = false;
                return true;
            case QEvent::Drop:
                return Drop(static_cast<QDropEvent*>(event));
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    bool UseSink(const QMimeData* mime) const
    {
        return sink && (HasOwnFormats(mime) || LocalFiles(mime).empty());
    }

    static POINT PointOf(const QDropEvent* event)
    {
        QPoint p = event->position().toPoint();
        return POINT{p.x(), p.y()};
    }

    bool Over(QDragMoveEvent* event, bool enter)
    {
        const QMimeData* mime = event->mimeData();
        if (FromAnotherProcess(mime))
        {
            event->ignore();
            return true;
        }
        if (UseSink(mime))
        {
            StMimeData data(mime);
            DWORD keys = gdi::DragKeyState(event->buttons().toInt(), event->modifiers().toInt());
            DROPEFFECT effect = (enter || !mSinkEntered)
                                    ? sink->OnDragEnter(mWindow, data.handle, keys, PointOf(event))
                                    : sink->OnDragOver(mWindow, data.handle, keys, PointOf(event));
            mSinkEntered = true;
            Qt::DropAction action = ActionOf(effect, event->possibleActions());
            if (action == Qt::IgnoreAction)
            {
                // Keep the drag moves coming, so the target can change its mind.
                if (enter)
                    event->accept();
                event->setDropAction(Qt::IgnoreAction);
                return true;
            }
            event->setDropAction(action);
            event->accept();
            return true;
        }
        if (acceptFiles && !LocalFiles(mime).empty() && (event->possibleActions() & Qt::CopyAction))
        {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            return true;
        }
        event->ignore();
        return true;
    }

    bool Drop(QDropEvent* event)
    {
        const QMimeData* mime = event->mimeData();
        if (FromAnotherProcess(mime))
        {
            event->ignore();
            return true;
        }
        if (UseSink(mime))
        {
            StMimeData data(mime);
            DROPEFFECT effect = EffectOf(event->dropAction());
            if (!mSinkEntered)
                effect = sink->OnDragEnter(
                    mWindow, data.handle,
                    gdi::DragKeyState(event->buttons().toInt(), event->modifiers().toInt()), PointOf(event));
            mSinkEntered = false;
            BOOL dropped =
                effect != DROPEFFECT_NONE && sink->OnDrop(mWindow, data.handle, effect, PointOf(event));
            if (dropped)
                event->acceptProposedAction();
            else
                event->ignore();
            return true;
        }
        std::vector<std::string> paths = LocalFiles(mime);
        if (!acceptFiles || paths.empty())
        {
            event->ignore();
            return true;
        }
        auto* drop = new SDrop;
        drop->window = mWindow;
        drop->paths = paths;
        drop->point = PointOf(event);
        if (QWidget* widget = ui::WidgetOf(mWindow))
            drop->inClient = widget->rect().contains(event->position().toPoint());
        {
            std::lock_guard<std::mutex> guard(DropLock());
            LiveDrops().insert(drop);
        }
        // Posted, as Windows does: the drop source is not kept waiting for the receiver.
        if (!PostMessage(mWindow, WM_DROPFILES, (WPARAM)drop, 0))
            DragFinish(reinterpret_cast<HDROP>(drop));
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return true;
    }

    HWND mWindow;
    bool mSinkEntered = false;
};

void DeleteWatcher(void* value)
{
    delete static_cast<CDropWatcher*>(value);
}

CDropWatcher* WatcherOf(HWND window, bool create)
{
    auto* watcher = static_cast<CDropWatcher*>(ui::GetWindowSlot(window, ui::EWindowSlot::DropTarget));
    if (watcher || !create)
        return watcher;
    QWidget* widget = ui::WidgetOf(window);
    if (!widget)
        return nullptr;
    watcher = new CDropWatcher(window);
    widget->installEventFilter(watcher);
    ui::SetWindowSlot(window, ui::EWindowSlot::DropTarget, watcher, DeleteWatcher);
    return watcher;
}

void UpdateAcceptDrops(HWND window, CDropWatcher* watcher)
{
    if (QWidget* widget = ui::WidgetOf(window))
        widget->setAcceptDrops(watcher->acceptFiles || watcher->sink);
}

} // namespace

extern "C"
{

    UINT WINAPI RegisterClipboardFormatA(LPCSTR name)
    {
        if (!name || !*name)
            return 0;
        std::string key = Lower(name);
        std::lock_guard<std::mutex> guard(FormatLock());
        auto& names = FormatNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (Lower(names[i]) == key)
                return kFirstFormat + (UINT)i;
        if (names.size() >= 0x4000)
            return 0;
        names.push_back(name);
        return kFirstFormat + (UINT)(names.size() - 1);
    }

    int WINAPI GetClipboardFormatNameA(UINT format, LPSTR name, int size)
    {
        if (!name || size <= 0)
            return 0;
        std::lock_guard<std::mutex> guard(FormatLock());
        auto& names = FormatNames();
        if (format < kFirstFormat || format - kFirstFormat >= names.size())
            return 0;
        const std::string& text = names[format - kFirstFormat];
        int n = std::min((int)text.size(), size - 1);
        std::memcpy(name, text.data(), (size_t)n);
        name[n] = 0;
        return n;
    }

    void WINAPI DragAcceptFiles(HWND window, BOOL accept)
    {
        CDropWatcher* watcher = WatcherOf(window, accept != FALSE);
        if (!watcher)
            return;
        watcher->acceptFiles = accept != FALSE;
        UpdateAcceptDrops(window, watcher);
    }

    UINT WINAPI DragQueryFileA(HDROP handle, UINT index, LPSTR buffer, UINT size)
    {
        SDrop* drop = DropOf(handle);
        if (!drop)
            return 0;
        if (index == 0xFFFFFFFF)
            return (UINT)drop->paths.size();
        if (index >= drop->paths.size())
            return 0;
        const std::string& path = drop->paths[index];
        if (!buffer)
            return (UINT)path.size();
        if (size == 0)
            return 0;
        UINT n = std::min<UINT>((UINT)path.size(), size - 1);
        std::memcpy(buffer, path.data(), n);
        buffer[n] = 0;
        return n;
    }

    BOOL WINAPI DragQueryPoint(HDROP handle, LPPOINT point)
    {
        SDrop* drop = DropOf(handle);
        if (!drop || !point)
            return FALSE;
        *point = drop->point;
        return drop->inClient ? TRUE : FALSE;
    }

    void WINAPI DragFinish(HDROP handle)
    {
        auto* drop = reinterpret_cast<SDrop*>(handle);
        {
            std::lock_guard<std::mutex> guard(DropLock());
            if (!LiveDrops().erase(drop))
                return;
        }
        delete drop;
    }

} // extern "C"

HDRAGDATA CreateDragData()
{
    return Track(new SDragData);
}

void DestroyDragData(HDRAGDATA handle)
{
    SDragData* data = DataOf(handle);
    if (!data)
        return;
    Untrack(data);
    delete data;
}

BOOL SetDragData(HDRAGDATA handle, UINT format, HGLOBAL memory)
{
    SDragData* data = DataOf(handle);
    const void* bytes = GlobalLock(memory);
    if (!data || !format || !bytes)
        return FALSE;
    SIZE_T size = GlobalSize(memory);
    data->blocks[format].assign(static_cast<const uint8_t*>(bytes),
                                static_cast<const uint8_t*>(bytes) + size);
    GlobalUnlock(memory);
    GlobalFree(memory);
    return TRUE;
}

BOOL IsDragDataAvailable(HDRAGDATA handle, UINT format)
{
    SDragData* data = DataOf(handle);
    return data && data->blocks.count(format) ? TRUE : FALSE;
}

HGLOBAL GetDragData(HDRAGDATA handle, UINT format)
{
    SDragData* data = DataOf(handle);
    if (!data)
        return nullptr;
    auto it = data->blocks.find(format);
    if (it == data->blocks.end())
        return nullptr;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, it->second.size());
    if (void* bytes = GlobalLock(memory))
    {
        if (!it->second.empty())
            std::memcpy(bytes, it->second.data(), it->second.size());
        GlobalUnlock(memory);
    }
    return memory;
}

DWORD gdi::DragKeyState(unsigned buttons, unsigned modifiers)
{
    const auto keyboard = Qt::KeyboardModifiers::fromInt(static_cast<int>(modifiers));
    DWORD state =
        static_cast<DWORD>(ui::KeyFlags(Qt::MouseButtons::fromInt(static_cast<int>(buttons)), keyboard));
    if (keyboard & Qt::AltModifier)
        state |= MK_ALT;
    return state;
}

QWidget* gdi::DropSiteOf(HWND window)
{
    return ui::WidgetOf(window);
}

QMimeData* gdi::MimeOfDragData(HDRAGDATA handle)
{
    auto* mime = new QMimeData;
    if (SDragData* data = DataOf(handle))
        for (const auto& [format, bytes] : data->blocks)
            mime->setData(MimeOf(format),
                          QByteArray(reinterpret_cast<const char*>(bytes.data()), (int)bytes.size()));
    mime->setData(QString::fromLatin1(kProcessMime), ProcessToken());
    return mime;
}

IDropTargetSink* gdi::DropTargetSinkOf(HWND window)
{
    CDropWatcher* watcher = ui::IsLiveWindow(window) ? WatcherOf(window, false) : nullptr;
    return watcher ? watcher->sink : nullptr;
}

bool gdi::IsDragData(HDRAGDATA handle)
{
    return DataOf(handle) != nullptr;
}

HRESULT RegisterDragDrop(HWND window, IDropTargetSink* sink)
{
    if (!sink)
        return E_INVALIDARG;
    CDropWatcher* watcher = WatcherOf(window, true);
    if (!watcher)
        return DRAGDROP_E_INVALIDHWND;
    if (watcher->sink)
        return DRAGDROP_E_ALREADYREGISTERED;
    watcher->sink = sink;
    UpdateAcceptDrops(window, watcher);
    return S_OK;
}

HRESULT RevokeDragDrop(HWND window)
{
    CDropWatcher* watcher = WatcherOf(window, false);
    if (!watcher || !watcher->sink)
        return DRAGDROP_E_NOTREGISTERED;
    watcher->sink = nullptr;
    UpdateAcceptDrops(window, watcher);
    return S_OK;
}
