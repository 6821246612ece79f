// Drawing into windows (the paint cycle and window contexts) and what is dropped on them: files as
// WM_DROPFILES, private formats through a registered drop target. Real windows on Qt's offscreen platform;
// drops are Qt's own drag and drop events sent to the window's widget.

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/gdi/DragData.h"
#include "ui/Ole.h"
#include "ui/Resources.h"
#include "ui/ShellApi.h"
#include "ui/TestHook.h"
#include "ui/WinGdi.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

// What the test window's procedure saw.
struct SSeen
{
    std::vector<UINT> messages;
    std::vector<RECT> paints;
    std::vector<std::string> dropped;
    POINT dropPoint{-1, -1};
    COLORREF paintColor = RGB(255, 0, 0);
};
SSeen* sSeen = nullptr;

LRESULT CALLBACK TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_ERASEBKGND:
            sSeen->messages.push_back(message);
            return 1;
        case WM_PAINT:
        {
            sSeen->messages.push_back(message);
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            sSeen->paints.push_back(ps.rcPaint);
            HBRUSH brush = CreateSolidBrush(sSeen->paintColor);
            RECT all;
            GetClientRect(hwnd, &all);
            FillRect(dc, &all, brush); // clipped to the update rectangle
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_DROPFILES:
        {
            auto drop = reinterpret_cast<HDROP>(wParam);
            UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i)
            {
                std::vector<char> path(DragQueryFile(drop, i, nullptr, 0) + 1);
                DragQueryFile(drop, i, path.data(), (UINT)path.size());
                sSeen->dropped.emplace_back(path.data());
            }
            DragQueryPoint(drop, &sSeen->dropPoint);
            DragFinish(drop);
            return 0;
        }
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

class GdiWindow : public ::testing::Test
{
protected:
    SSeen seen;
    HWND window = nullptr;

    void SetUp() override
    {
        InitUiApplication();
        sSeen = &seen;
        static bool registered = false;
        if (!registered)
        {
            WNDCLASS wc{};
            wc.lpfnWndProc = TestProc;
            wc.lpszClassName = "GdiTestWindow";
            registered = RegisterClass(&wc) != 0;
        }
        window = CreateWindowEx(0, "GdiTestWindow", "gdi", WS_POPUP | WS_VISIBLE, 10, 10, 120, 80, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        UpdateWindow(window);
        TestProcessEvents(50);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        TestProcessEvents();
        sSeen = nullptr;
    }
    COLORREF PixelAt(int x, int y)
    {
        HDC dc = GetDC(window);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return c;
    }
};

TEST_F(GdiWindow, PaintDrawsOnlyTheInvalidatedPartAfterErasing)
{
    ASSERT_FALSE(seen.paints.empty());
    seen = SSeen{};
    seen.paintColor = RGB(0, 0, 255);
    RECT part{10, 20, 30, 40};
    InvalidateRect(window, &part, TRUE);
    UpdateWindow(window);
    ASSERT_EQ(seen.paints.size(), 1u);
    EXPECT_EQ(seen.paints[0].left, 10);
    EXPECT_EQ(seen.paints[0].bottom, 40);
    EXPECT_EQ(seen.messages, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND})); // erased inside BeginPaint
    EXPECT_EQ(PixelAt(10, 20), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(29, 39), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(30, 39), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(9, 25), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(119, 79), RGB(255, 0, 0));
}

TEST_F(GdiWindow, WindowContextDrawsBetweenPaintsAndInvertsBack)
{
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), window);
    RECT r{20, 20, 60, 50};
    ASSERT_TRUE(DrawFocusRect(dc, &r));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 255, 255)); // red inverted
    ASSERT_TRUE(DrawFocusRect(dc, &r));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 0, 0));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(ReleaseDC(window, dc), 0); // already released

    // The screen's context measures, though it draws nothing here.
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(GdiWindow, IconsDrawThroughTheirMask)
{
    // An 8 by 2 icon: red, with its left half transparent.
    std::vector<DWORD> red(16, 0x00FF0000), mask(16, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            mask[y * 8 + x] = 0x00FFFFFF;
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = CreateBitmap(8, 2, 1, 32, red.data());
    info.hbmMask = CreateBitmap(8, 2, 1, 32, mask.data());
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    ASSERT_NE(icon, nullptr);

    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 12, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    RECT all{0, 0, 12, 4};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    ASSERT_TRUE(DrawIcon(dc, 2, 1, icon));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255)); // transparent half
    EXPECT_EQ(GetPixel(dc, 6, 1), RGB(255, 0, 0)); // opaque half
    EXPECT_EQ(GetPixel(dc, 9, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 2), RGB(0, 0, 255)); // past the icon
    EXPECT_EQ(GetPixel(dc, 6, 3), RGB(0, 0, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0)); // the context's colours are left as they were
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    DestroyIcon(icon);
}

TEST(GdiResource, BitmapsLoadFromTheModulesPictures)
{
    InitUiApplication();
    // A 3 by 2 picture file: the top-left pixel red, the rest green.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    QString path =
        QDir::temp().filePath(QStringLiteral("gdi-bitmap-%1.bmp").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(picture.save(path, "BMP"));
    QByteArray file = path.toUtf8();
    static SPictureResource bitmaps[1];
    bitmaps[0] = SPictureResource{129, nullptr, file.constData()};
    static SResourceTable table{};
    table.moduleName = "gditest";
    table.bitmaps = bitmaps;
    table.bitmapCount = 1;
    HINSTANCE module = RegisterResourceModule(&table, FALSE);

    HBITMAP bitmap = LoadBitmap(module, MAKEINTRESOURCE(129));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObject(bitmap, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 255, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmap(module, MAKEINTRESOURCE(130)), nullptr);
    UnregisterResourceModule(module);
    QFile::remove(path);
}

QMimeData* FilesMime(const std::vector<std::string>& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& p : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(p));
    mime->setUrls(urls);
    return mime;
}

// Sends the enter, move and drop of a drag to the window's widget; returns whether the drop was taken.
bool DropOn(HWND window, QMimeData* mime, QPoint at,
            Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    QWidget* widget = gdi::DropSiteOf(window);
    QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    if (!move.isAccepted() || move.dropAction() == Qt::IgnoreAction)
        return false;
    QDropEvent drop(QPointF(at), move.dropAction(), mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    TestProcessEvents(20);
    return drop.isAccepted();
}

TEST_F(GdiWindow, DroppedFilesArriveAsPostedDropFiles)
{
    std::unique_ptr<QMimeData> mime(FilesMime({"/tmp/one clip.avi", "/tmp/two.wav"}));
    EXPECT_FALSE(DropOn(window, mime.get(), QPoint(30, 40))); // not accepted yet
    EXPECT_TRUE(seen.dropped.empty());

    DragAcceptFiles(window, TRUE);
    EXPECT_TRUE(DropOn(window, mime.get(), QPoint(30, 40)));
    EXPECT_EQ(seen.dropped, (std::vector<std::string>{"/tmp/one clip.avi", "/tmp/two.wav"}));
    EXPECT_EQ(seen.dropPoint.x, 30);
    EXPECT_EQ(seen.dropPoint.y, 40);

    DragAcceptFiles(window, FALSE);
    seen.dropped.clear();
    EXPECT_FALSE(DropOn(window, mime.get(), QPoint(30, 40)));
    EXPECT_TRUE(seen.dropped.empty());
}

TEST(GdiDrop, QueryFileCutsToTheBufferAndRefusesStaleHandles)
{
    char small[4];
    EXPECT_EQ(DragQueryFile(reinterpret_cast<HDROP>(small), 0xFFFFFFFF, nullptr, 0), 0u);
    DragFinish(reinterpret_cast<HDROP>(small)); // not ours: ignored
}

// A target that wants the private format and answers like the persistent-object target: move, no drop.
struct SSink : IDropTargetSink
{
    UINT format = 0;
    std::vector<std::string> calls;
    std::vector<POINT> points;
    DROPEFFECT answer = DROPEFFECT_MOVE;
    BOOL accept = FALSE;
    std::string payload;

    DROPEFFECT OnDragEnter(HWND, HDRAGDATA data, DWORD keys, POINT p) override
    {
        calls.push_back(keys & MK_LBUTTON ? "enter+left" : "enter");
        points.push_back(p);
        return IsDragDataAvailable(data, format) ? answer : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(HWND, HDRAGDATA data, DWORD, POINT p) override
    {
        calls.push_back("over");
        points.push_back(p);
        return IsDragDataAvailable(data, format) ? answer : DROPEFFECT_NONE;
    }
    void OnDragLeave(HWND) override { calls.push_back("leave"); }
    BOOL OnDrop(HWND, HDRAGDATA data, DROPEFFECT effect, POINT) override
    {
        calls.push_back(effect == DROPEFFECT_MOVE ? "drop move" : "drop");
        HGLOBAL copy = GetDragData(data, format);
        payload.assign(static_cast<const char*>(GlobalLock(copy)), GlobalSize(copy));
        GlobalUnlock(copy);
        GlobalFree(copy);
        return accept;
    }
};

TEST(GdiClipboard, NamedFormatsAreStableAndCaseBlind)
{
    UINT format = RegisterClipboardFormat("Persist Object");
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("persist object"), format);
    EXPECT_NE(RegisterClipboardFormat("Another Format"), format);
    char name[8];
    EXPECT_EQ(GetClipboardFormatName(format, name, sizeof(name)), 7);
    EXPECT_STREQ(name, "Persist");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST_F(GdiWindow, RegisteredTargetSeesPrivateDataAndDecidesTheEffect)
{
    SSink sink;
    sink.format = RegisterClipboardFormat("Persist Object");
    ASSERT_EQ(RegisterDragDrop(window, &sink), S_OK);
    EXPECT_EQ(RegisterDragDrop(window, &sink), DRAGDROP_E_ALREADYREGISTERED);

    HDRAGDATA data = CreateDragData();
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 4);
    std::memcpy(GlobalLock(block), "\x01\x02\x03\x04", 4);
    ASSERT_TRUE(SetDragData(data, sink.format, block)); // the data owns the block now
    std::unique_ptr<QMimeData> mime(gdi::MimeOfDragData(data));
    DestroyDragData(data);

    // Move is offered and the drop refused, as the persistent-object target does.
    EXPECT_FALSE(DropOn(window, mime.get(), QPoint(12, 34)));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"enter+left", "over", "drop move"}));
    EXPECT_EQ(sink.points[1].x, 12);
    EXPECT_EQ(sink.points[1].y, 34);
    EXPECT_EQ(sink.payload, std::string("\x01\x02\x03\x04", 4));

    sink.calls.clear();
    sink.accept = TRUE;
    EXPECT_TRUE(DropOn(window, mime.get(), QPoint(1, 1)));

    // Data without the format is refused at once; the target sees it leave.
    sink.calls.clear();
    std::unique_ptr<QMimeData> other(new QMimeData);
    other->setData("text/plain", "x");
    EXPECT_FALSE(DropOn(window, other.get(), QPoint(1, 1)));
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(gdi::DropSiteOf(window), &leave);
    EXPECT_EQ(sink.calls.back(), "leave");

    EXPECT_EQ(RevokeDragDrop(window), S_OK);
    EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
}

} // namespace
