// Cursors, icons, mouse capture and keyboard focus.

#include "ui/gdi/GdiObjects.h"
#include "ui/Resources.h"
#include "ui/screen/Screen.h"
#include "ui/user/UiLibrary.h"
#include "ui/user/Window.h"
#include "win32/Error.h"
#include "win32/Thread.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QStyle>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace ui
{
namespace
{

// The icon and cursor objects by handle. Built when the library loads.
struct SIconTable
{
    std::mutex lock;
    std::map<HICON, SIconObject*> icons;
    // The screen's cursors as icons, by the screen's serial, the oldest first; a few are kept.
    std::vector<std::pair<unsigned long, HICON>> screenCursors;
};
SIconTable* sIconTable = nullptr;

HCURSOR sCurrentCursor = nullptr;
int sCursorCount = 0;
HWND sCapture = nullptr;
HWND sFocusAsked = nullptr;

struct SStandardCursor
{
    UINT id;
    Qt::CursorShape shape;
};
const SStandardCursor kCursors[] = {
    {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},        {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},      {32640, Qt::SizeAllCursor},
    {32641, Qt::ArrowCursor},     {32642, Qt::SizeFDiagCursor},    {32643, Qt::SizeBDiagCursor},
    {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},      {32646, Qt::SizeAllCursor},
    {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor}, {32650, Qt::BusyCursor},
    {32651, Qt::WhatsThisCursor},
};

QCursor CursorOf(SIconObject* c)
{
    if (c->shape >= 0)
        return QCursor(static_cast<Qt::CursorShape>(c->shape));
    return QCursor(QPixmap::fromImage(c->image), c->hotX, c->hotY);
}

} // namespace

SIconObject* IconObject(HICON icon)
{
    std::lock_guard<std::mutex> lock(sIconTable->lock);
    auto found = sIconTable->icons.find(icon);
    return found == sIconTable->icons.end() ? nullptr : found->second;
}

HICON MakeIcon(const QImage& image, bool cursor, int hotX, int hotY, bool shared)
{
    auto* object = new SIconObject;
    object->image = image.convertToFormat(QImage::Format_ARGB32);
    object->cursor = cursor;
    object->hotX = hotX;
    object->hotY = hotY;
    object->shared = shared;
    HICON handle = reinterpret_cast<HICON>(object);
    std::lock_guard<std::mutex> lock(sIconTable->lock);
    sIconTable->icons[handle] = object;
    return handle;
}

} // namespace ui

using namespace ui;

namespace
{

HICON StandardCursor(UINT id)
{
    static std::map<UINT, HICON> sStandard;
    auto found = sStandard.find(id);
    if (found != sStandard.end())
        return found->second;
    for (const SStandardCursor& c : kCursors)
        if (c.id == id)
        {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            HICON icon = MakeIcon(image, true, 0, 0, true);
            IconObject(icon)->shape = c.shape;
            sStandard[id] = icon;
            return icon;
        }
    return nullptr;
}

HICON StandardIcon(UINT id)
{
    static std::map<UINT, HICON> sStandard;
    auto found = sStandard.find(id);
    if (found != sStandard.end())
        return found->second;
    if (id < 32512 || id > 32517)
        return nullptr;
    InitUiApplication();
    QStyle::StandardPixmap kind = QStyle::SP_DesktopIcon;
    switch (id)
    {
        case 32513:
            kind = QStyle::SP_MessageBoxCritical;
            break;
        case 32514:
            kind = QStyle::SP_MessageBoxQuestion;
            break;
        case 32515:
            kind = QStyle::SP_MessageBoxWarning;
            break;
        case 32516:
            kind = QStyle::SP_MessageBoxInformation;
            break;
        default:
            kind = QStyle::SP_ComputerIcon;
            break;
    }
    QImage image = QApplication::style()->standardIcon(kind).pixmap(32, 32).toImage();
    if (image.isNull())
    {
        image = QImage(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    HICON icon = MakeIcon(image.scaled(32, 32), false, 16, 16, true);
    sStandard[id] = icon;
    return icon;
}

HICON LoadPictureIcon(const char* path, bool cursor, int hotX, int hotY, int cx, int cy)
{
    QImage image(QString::fromUtf8(path));
    if (image.isNull())
        return nullptr;
    if (cx > 0 && cy > 0 && image.size() != QSize(cx, cy))
        image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return MakeIcon(image, cursor, hotX, hotY, false);
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    if (instance == nullptr && IS_INTRESOURCE(name))
        if (HICON standard = StandardCursor((UINT)(ULONG_PTR)name))
            return standard;
    const SCursorResource* record = FindCursorResource(instance, name, nullptr);
    if (record == nullptr && instance != nullptr)
        record = FindCursorResource(nullptr, name, nullptr);
    if (record == nullptr)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Resource cursors are shared, as Windows keeps them: one object per record.
    static std::map<const SCursorResource*, HICON> sLoaded;
    auto found = sLoaded.find(record);
    if (found != sLoaded.end())
        return found->second;
    HICON icon = LoadPictureIcon(record->path, true, record->hotX, record->hotY, 0, 0);
    if (icon)
    {
        IconObject(icon)->shared = true;
        sLoaded[record] = icon;
    }
    return icon;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = sCurrentCursor;
    sCurrentCursor = cursor;
    if (!QGuiApplication::instance())
        return old;
    SIconObject* c = IconObject(cursor);
    bool arrow = c && c->shape == Qt::ArrowCursor;
    if (c == nullptr || arrow)
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(CursorOf(c));
    else
        QGuiApplication::setOverrideCursor(CursorOf(c));
    return old;
}

namespace
{
// The cursor the screen shows now, as a shared icon; null when the screen cannot tell.
HCURSOR ScreenCursor()
{
    screen::SCursorImage image;
    if (!screen::CursorImage(&image) || image.width <= 0 || image.height <= 0)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(sIconTable->lock);
        for (const auto& [serial, icon] : sIconTable->screenCursors)
            if (serial == image.serial)
                return icon;
    }
    QImage picture(image.width, image.height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(picture.scanLine(y), &image.pixels[size_t(y) * image.width], size_t(image.width) * 4);
    HICON icon = MakeIcon(picture, true, image.hotX, image.hotY, true);
    std::lock_guard<std::mutex> lock(sIconTable->lock);
    auto& kept = sIconTable->screenCursors;
    kept.emplace_back(image.serial, icon);
    // An animated cursor changes its serial with every picture: the oldest ones go.
    constexpr size_t kKept = 16;
    if (kept.size() > kKept)
    {
        HICON old = kept.front().second;
        kept.erase(kept.begin());
        auto found = sIconTable->icons.find(old);
        if (found != sIconTable->icons.end())
        {
            delete found->second;
            sIconTable->icons.erase(found);
        }
    }
    return icon;
}
} // namespace

HCURSOR GetCursor()
{
    // A thread attached to the screen's input sees the cursor the screen shows.
    if (screen::IsInputAttached(GetCurrentThreadId()))
        if (HCURSOR shown = ScreenCursor())
            return shown;
    return sCurrentCursor ? sCurrentCursor : StandardCursor(32512);
}

BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach)
{
    if (attach == 0 || attachTo == 0 || attach == attachTo)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (attach == screen::kScreenInputThread || attachTo == screen::kScreenInputThread)
    {
        DWORD thread = attach == screen::kScreenInputThread ? attachTo : attach;
        if (!screen::AttachInput(thread, doAttach != FALSE))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return TRUE;
    }
    // The program's own threads share one input state already.
    return TRUE;
}

int ShowCursor(BOOL show)
{
    sCursorCount += show ? 1 : -1;
    return sCursorCount;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    if (name == nullptr)
        return nullptr;
    if (instance == nullptr && IS_INTRESOURCE(name))
        if (HICON standard = StandardIcon((UINT)(ULONG_PTR)name))
            return standard;
    const SPictureResource* record = FindIconResource(instance, name, nullptr);
    if (record == nullptr && instance != nullptr)
        record = FindIconResource(nullptr, name, nullptr);
    if (record == nullptr)
    {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    static std::map<const SPictureResource*, HICON> sLoaded;
    auto found = sLoaded.find(record);
    if (found != sLoaded.end())
        return found->second;
    HICON icon = LoadPictureIcon(record->path, false, 0, 0, 0, 0);
    if (icon)
    {
        IconObject(icon)->shared = true;
        sLoaded[record] = icon;
    }
    return icon;
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (name == nullptr)
        return nullptr;
    InitUiApplication();
    if (flags & LR_LOADFROMFILE)
    {
        if (type == IMAGE_BITMAP)
        {
            QImage image(QString::fromUtf8(name));
            if (image.isNull())
                return nullptr;
            if (cx > 0 && cy > 0)
                image = image.scaled(cx, cy);
            return gdi::BitmapFromImage(image);
        }
        return LoadPictureIcon(name, type == IMAGE_CURSOR, 0, 0, cx, cy);
    }
    switch (type)
    {
        case IMAGE_BITMAP:
        {
            const SPictureResource* record = FindBitmapResource(instance, name, nullptr);
            if (record == nullptr)
                return nullptr;
            QImage image(QString::fromUtf8(record->path));
            if (image.isNull())
                return nullptr;
            if (cx > 0 && cy > 0)
                image = image.scaled(cx, cy);
            return gdi::BitmapFromImage(image);
        }
        case IMAGE_CURSOR:
            return LoadCursor(instance, name);
        case IMAGE_ICON:
        {
            if ((cx <= 0 && cy <= 0) || (instance == nullptr && IS_INTRESOURCE(name)))
                return LoadIcon(instance, name);
            const SPictureResource* record = FindIconResource(instance, name, nullptr);
            if (record == nullptr)
                return nullptr;
            return LoadPictureIcon(record->path, false, 0, 0, cx, cy);
        }
        default:
            return nullptr;
    }
}

HICON CreateIconIndirect(PICONINFO info)
{
    if (info == nullptr || info->hbmColor == nullptr)
        return nullptr;
    QImage color = gdi::ImageOf(info->hbmColor).convertToFormat(QImage::Format_ARGB32);
    if (color.isNull())
        return nullptr;
    if (info->hbmMask)
    {
        // White mask pixels are transparent.
        QImage mask = gdi::ImageOf(info->hbmMask);
        for (int y = 0; y < color.height() && y < mask.height(); ++y)
            for (int x = 0; x < color.width() && x < mask.width(); ++x)
                if (qGray(mask.pixel(x, y)) > 127)
                    color.setPixel(x, y, 0);
    }
    return MakeIcon(color, !info->fIcon, (int)info->xHotspot, (int)info->yHotspot, false);
}

BOOL GetIconInfo(HICON icon, PICONINFO info)
{
    SIconObject* object = IconObject(icon);
    if (object == nullptr || info == nullptr)
        return FALSE;
    info->fIcon = object->cursor ? FALSE : TRUE;
    info->xHotspot = (DWORD)object->hotX;
    info->yHotspot = (DWORD)object->hotY;
    QImage color = object->image.convertToFormat(QImage::Format_RGB32);
    QImage mask(object->image.size(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
        {
            bool transparent = qAlpha(object->image.pixel(x, y)) < 128;
            mask.setPixel(x, y, transparent ? 0xFFFFFFFF : 0xFF000000);
            if (transparent)
                color.setPixel(x, y, 0xFF000000);
        }
    info->hbmColor = gdi::BitmapFromImage(color);
    info->hbmMask = gdi::BitmapFromImage(mask);
    return TRUE;
}

HICON CopyIcon(HICON icon)
{
    SIconObject* object = IconObject(icon);
    if (object == nullptr)
        return nullptr;
    HICON copy = MakeIcon(object->image, object->cursor, object->hotX, object->hotY, false);
    IconObject(copy)->shape = object->shape;
    return copy;
}

BOOL DestroyIcon(HICON icon)
{
    SIconObject* object = IconObject(icon);
    if (object == nullptr)
        return FALSE;
    if (object->shared)
        return TRUE; // shared icons live as long as the process
    {
        std::lock_guard<std::mutex> lock(sIconTable->lock);
        sIconTable->icons.erase(icon);
    }
    delete object;
    return TRUE;
}

// ---- Mouse and keyboard -------------------------------------------------------------------------------

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    // The pointer on the X11 screen when there is one, else Qt's.
    if (screen::PointerPosition(point))
        return TRUE;
    QPoint p = QGuiApplication::instance() ? QCursor::pos() : QPoint();
    *point = {p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    if (screen::MovePointer(x, y))
        return TRUE;
    if (!QGuiApplication::instance())
        return FALSE;
    QCursor::setPos(x, y);
    return TRUE;
}

HWND SetCapture(HWND hwnd)
{
    HWND old = sCapture;
    CWindow* w = FindWindowObject(hwnd);
    if (!w)
        return old;
    if (old && old != hwnd)
    {
        if (CWindow* o = FindWindowObject(old); o && o->client)
            o->client->releaseMouse();
    }
    sCapture = hwnd;
    if (w->client && w->client->isVisible())
        w->client->grabMouse();
    if (old && old != hwnd && IsLiveWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, (LPARAM)hwnd);
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = sCapture;
    sCapture = nullptr;
    if (CWindow* o = FindWindowObject(old); o && o->client)
        o->client->releaseMouse();
    if (old && IsLiveWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return IsLiveWindow(sCapture) ? sCapture : nullptr;
}

HWND GetFocus()
{
    if (QGuiApplication::instance())
        if (QWidget* focus = QApplication::focusWidget())
            if (HWND hwnd = HandleOf(focus, true))
                return hwnd;
    return IsLiveWindow(sFocusAsked) && IsWindowVisible(sFocusAsked) ? sFocusAsked : nullptr;
}

HWND SetFocus(HWND hwnd)
{
    HWND old = GetFocus();
    if (hwnd == nullptr)
    {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        sFocusAsked = nullptr;
        return old;
    }
    CWindow* w = FindWindowObject(hwnd);
    if (!w || !w->client)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    sFocusAsked = hwnd;
    QWidget* top = w->client->window();
    if (top && top->isVisible() && !top->isActiveWindow())
        top->activateWindow();
    QWidget* target = w->client->focusProxy() ? w->client->focusProxy() : w->client.data();
    target->setFocus(Qt::OtherFocusReason);
    return old;
}

namespace ui
{

void StartIconTable()
{
    sIconTable = new SIconTable;
}

void StopIconTable()
{
    // Kept: icons still alive at exit are reached only through the table, and windows destroyed late may
    // release theirs.
    // The record stays reachable through its pointer, so it is not a leak.
}

} // namespace ui
