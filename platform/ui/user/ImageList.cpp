// Image lists: rows of equal-sized pictures with transparency, drawn into device contexts, and the drag
// image that follows the pointer.

#include "ui/CommCtrl.h"
#include "ui/gdi/GdiObjects.h"
#include "ui/user/UiLibrary.h"
#include "ui/user/Window.h"
#include "ui/WinGdi.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <set>
#include <vector>

namespace ui
{

struct SImageList
{
    int cx = 16;
    int cy = 16;
    UINT flags = 0;
    int grow = 1;
    COLORREF background = CLR_NONE;
    std::vector<QImage> images; // ARGB32, transparent where masked
};

namespace
{

struct SDrag
{
    HIMAGELIST list = nullptr;
    int index = -1;
    QPoint hot;
    QPointer<QLabel> label;
    HWND lock = nullptr;
    bool shown = false;
};

// The image lists by handle and the drag in progress. Built when the library loads.
struct SImageListTable
{
    std::set<HIMAGELIST> lists;
    SDrag drag;
};
SImageListTable* sImageLists = nullptr;

SImageList* ListOf(HIMAGELIST list)
{
    return (list && sImageLists->lists.count(list)) ? reinterpret_cast<SImageList*>(list) : nullptr;
}

// Splits a strip into pictures as wide as the list's; a white mask pixel makes its picture pixel
// transparent.
std::vector<QImage> Split(SImageList* l, const QImage& strip, const QImage* mask)
{
    std::vector<QImage> pieces;
    if (strip.isNull() || l->cx <= 0)
        return pieces;
    QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    int count = source.width() / l->cx;
    for (int i = 0; i < count; ++i)
    {
        QImage piece(l->cx, l->cy, QImage::Format_ARGB32);
        piece.fill(Qt::transparent);
        for (int y = 0; y < l->cy && y < source.height(); ++y)
            for (int x = 0; x < l->cx; ++x)
            {
                QRgb p = source.pixel(i * l->cx + x, y) | 0xFF000000u;
                bool transparent = false;
                if (mask && !mask->isNull() && i * l->cx + x < mask->width() && y < mask->height())
                    transparent = qGray(mask->pixel(i * l->cx + x, y)) > 127;
                if (!transparent)
                    piece.setPixel(x, y, p);
            }
        pieces.push_back(piece);
    }
    return pieces;
}

} // namespace

const QImage* ImageListPicture(HIMAGELIST list, int index)
{
    SImageList* l = ListOf(list);
    if (!l || index < 0 || (size_t)index >= l->images.size())
        return nullptr;
    return &l->images[(size_t)index];
}

} // namespace ui

using namespace ui;

void InitCommonControls()
{
    InitUiApplication();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*)
{
    InitUiApplication();
    return TRUE;
}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int grow)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto* l = new SImageList;
    l->cx = cx;
    l->cy = cy;
    l->flags = flags;
    l->grow = grow;
    HIMAGELIST handle = reinterpret_cast<HIMAGELIST>(l);
    sImageLists->lists.insert(handle);
    return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    SImageList* l = ListOf(list);
    if (!l)
        return FALSE;
    sImageLists->lists.erase(list);
    delete l;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    SImageList* l = ListOf(list);
    return l ? (int)l->images.size() : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count)
{
    SImageList* l = ListOf(list);
    if (!l)
        return FALSE;
    QImage blank(l->cx, l->cy, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    l->images.resize(count, blank);
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    SImageList* l = ListOf(list);
    if (!l || !image)
        return -1;
    QImage maskImage = mask ? gdi::ImageOf(mask) : QImage();
    auto pieces = Split(l, gdi::ImageOf(image), mask ? &maskImage : nullptr);
    if (pieces.empty())
        return -1;
    int first = (int)l->images.size();
    l->images.insert(l->images.end(), pieces.begin(), pieces.end());
    return first;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    SImageList* l = ListOf(list);
    if (!l || !image)
        return -1;
    QImage strip = gdi::ImageOf(image).convertToFormat(QImage::Format_ARGB32);
    if (strip.isNull())
        return -1;
    QImage mask(strip.size(), QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            mask.setPixel(x, y,
                          RefFromColor(QColor(strip.pixel(x, y))) == maskColor ? 0xFFFFFFFF : 0xFF000000);
    auto pieces = Split(l, strip, &mask);
    if (pieces.empty())
        return -1;
    int first = (int)l->images.size();
    l->images.insert(l->images.end(), pieces.begin(), pieces.end());
    return first;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    SImageList* l = ListOf(list);
    SIconObject* object = IconObject(icon);
    if (!l || !object)
        return -1;
    QImage picture = object->image.scaled(l->cx, l->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32);
    if (index < 0)
    {
        l->images.push_back(picture);
        return (int)l->images.size() - 1;
    }
    if ((size_t)index >= l->images.size())
        return -1;
    l->images[(size_t)index] = picture;
    return index;
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask)
{
    SImageList* l = ListOf(list);
    if (!l || index < 0 || (size_t)index >= l->images.size() || !image)
        return FALSE;
    QImage maskImage = mask ? gdi::ImageOf(mask) : QImage();
    auto pieces = Split(l, gdi::ImageOf(image), mask ? &maskImage : nullptr);
    if (pieces.empty())
        return FALSE;
    l->images[(size_t)index] = pieces.front();
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    SImageList* l = ListOf(list);
    if (!l)
        return FALSE;
    if (index == -1)
    {
        l->images.clear();
        return TRUE;
    }
    if (index < 0 || (size_t)index >= l->images.size())
        return FALSE;
    l->images.erase(l->images.begin() + index);
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    SImageList* l = ListOf(list);
    if (!l)
        return FALSE;
    if (cx)
        *cx = l->cx;
    if (cy)
        *cy = l->cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy)
{
    SImageList* l = ListOf(list);
    if (!l || cx <= 0 || cy <= 0)
        return FALSE;
    l->cx = cx;
    l->cy = cy;
    l->images.clear(); // as Windows does: a new size empties the list
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    SImageList* l = ListOf(list);
    if (!l)
        return CLR_NONE;
    COLORREF old = l->background;
    l->background = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    SImageList* l = ListOf(list);
    return l ? l->background : CLR_NONE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT)
{
    const QImage* picture = ImageListPicture(list, index);
    return picture ? MakeIcon(*picture, false, 0, 0, false) : nullptr;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    SImageList* l = ListOf(list);
    const QImage* picture = ImageListPicture(list, index);
    if (!l || !picture || !dc)
        return FALSE;
    bool transparent = (style & ILD_TRANSPARENT) || l->background == CLR_NONE;
    QImage colour = picture->convertToFormat(QImage::Format_RGB32);
    QImage mask(picture->size(), QImage::Format_RGB32);
    for (int py = 0; py < picture->height(); ++py)
        for (int px = 0; px < picture->width(); ++px)
        {
            bool clear = qAlpha(picture->pixel(px, py)) < 128;
            if (clear && !transparent)
            {
                colour.setPixel(px, py, ColorFromRef(l->background).rgb());
                clear = false;
            }
            mask.setPixel(px, py, clear ? 0xFFFFFFFF : 0xFF000000);
            if (clear)
                colour.setPixel(px, py, 0xFF000000);
        }
    if (style & (ILD_SELECTED | ILD_FOCUS))
    {
        // Blended with the highlight colour, as a selected row shows its picture.
        QColor highlight = ColorFromRef(GetSysColor(COLOR_HIGHLIGHT));
        for (int py = 0; py < colour.height(); ++py)
            for (int px = 0; px < colour.width(); ++px)
                if (qGray(mask.pixel(px, py)) < 128)
                {
                    QColor c(colour.pixel(px, py));
                    colour.setPixel(px, py,
                                    qRgb((c.red() + highlight.red()) / 2, (c.green() + highlight.green()) / 2,
                                         (c.blue() + highlight.blue()) / 2));
                }
    }
    HBITMAP colourBitmap = gdi::BitmapFromImage(colour);
    HBITMAP maskBitmap = gdi::BitmapFromImage(mask);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, maskBitmap);
    BitBlt(dc, x, y, l->cx, l->cy, memory, 0, 0, SRCAND);
    SelectObject(memory, colourBitmap);
    BitBlt(dc, x, y, l->cx, l->cy, memory, 0, 0, SRCPAINT);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(colourBitmap);
    DeleteObject(maskBitmap);
    return TRUE;
}

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotX, int hotY)
{
    const QImage* picture = ImageListPicture(list, index);
    if (!picture)
        return FALSE;
    ImageList_EndDrag();
    sImageLists->drag.list = list;
    sImageLists->drag.index = index;
    sImageLists->drag.hot = QPoint(hotX, hotY);
    auto* label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setPixmap(QPixmap::fromImage(*picture));
    label->resize(picture->size());
    sImageLists->drag.label = label;
    return TRUE;
}

namespace
{

void PlaceDrag(int x, int y)
{
    if (!sImageLists->drag.label)
        return;
    RECT origin{0, 0, 0, 0};
    if (sImageLists->drag.lock)
        GetWindowRect(sImageLists->drag.lock, &origin);
    sImageLists->drag.label->move(origin.left + x - sImageLists->drag.hot.x(),
                                  origin.top + y - sImageLists->drag.hot.y());
}

} // namespace

BOOL ImageList_DragEnter(HWND lock, int x, int y)
{
    if (!sImageLists->drag.label)
        return FALSE;
    sImageLists->drag.lock = lock;
    PlaceDrag(x, y);
    sImageLists->drag.label->show();
    sImageLists->drag.shown = true;
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y)
{
    if (!sImageLists->drag.label)
        return FALSE;
    PlaceDrag(x, y);
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show)
{
    if (!sImageLists->drag.label)
        return FALSE;
    sImageLists->drag.label->setVisible(show != 0);
    sImageLists->drag.shown = show != 0;
    return TRUE;
}

BOOL ImageList_DragLeave(HWND)
{
    if (!sImageLists->drag.label)
        return FALSE;
    sImageLists->drag.label->hide();
    sImageLists->drag.shown = false;
    return TRUE;
}

void ImageList_EndDrag()
{
    if (sImageLists->drag.label)
        sImageLists->drag.label->deleteLater();
    sImageLists->drag = SDrag();
}

namespace ui
{

void StartImageLists()
{
    sImageLists = new SImageListTable;
}

void StopImageLists()
{
    // Kept: lists still alive at exit are reached only through the table, and the drag picture is a Qt
    // widget that must not be touched once the application object is gone.
    // The record stays reachable through its pointer, so it is not a leak.
}

} // namespace ui
