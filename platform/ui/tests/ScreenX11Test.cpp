// The screen of an X11 display (the test runs under xvfb-run): its pixels through the screen's context,
// the pointer and the cursor it shows, and another program's window, opened by the test on a connection
// of its own.

#include "ui/testing/X11TestWindow.h"
#include "ui/WinGdi.h"
#include "ui/WinUser.h"
#include "win32/Thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// A 32-bit (or 16-bit 5-6-5) top-down DIB section selected into a memory context.
class CDib
{
public:
    CDib(int width, int height, int bits = 32) : mWidth(width)
    {
        struct
        {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bits);
        info.header.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
        mBitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &mBits,
                                   nullptr, 0);
        mDc = CreateCompatibleDC(nullptr);
        mOld = SelectObject(mDc, mBitmap);
    }
    ~CDib()
    {
        SelectObject(mDc, mOld);
        DeleteDC(mDc);
        DeleteObject(mBitmap);
    }
    HDC Dc() const { return mDc; }
    COLORREF At(int x, int y) const { return GetPixel(mDc, x, y); }
    const uint16_t* Row16(int y) const
    {
        return static_cast<const uint16_t*>(mBits) + (size_t)y * ((mWidth + 1) & ~1);
    }

private:
    int mWidth;
    HBITMAP mBitmap = nullptr;
    void* mBits = nullptr;
    HDC mDc = nullptr;
    HGDIOBJ mOld = nullptr;
};

// Four quadrants in their own colours, so a copy shows where each pixel came from.
COLORREF Pattern(int x, int y)
{
    return x < 20 ? (y < 15 ? RGB(255, 0, 0) : RGB(0, 0, 255))
                  : (y < 15 ? RGB(0, 255, 0) : RGB(250, 240, 10));
}

class ScreenX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveX11Display())
            GTEST_SKIP() << "no X11 display";
    }
};
} // namespace

TEST_F(ScreenX11Test, TheScreensContextCopiesItsPixels)
{
    CX11TestWindow window(100, 50, 40, 30);
    ASSERT_TRUE(window.IsOpen());
    window.Paint(Pattern);

    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);

    CDib copy(40, 30);
    ASSERT_TRUE(BitBlt(copy.Dc(), 0, 0, 40, 30, screen, 100, 50, SRCCOPY));
    for (int y : {0, 14, 15, 29})
        for (int x : {0, 19, 20, 39})
            EXPECT_EQ(copy.At(x, y), Pattern(x, y)) << x << "," << y;

    // Into a 5-6-5 picture.
    CDib small(40, 30, 16);
    ASSERT_TRUE(BitBlt(small.Dc(), 0, 0, 40, 30, screen, 100, 50, SRCCOPY));
    EXPECT_EQ(small.Row16(0)[5], 0xF800);
    EXPECT_EQ(small.Row16(0)[25], 0x07E0);
    EXPECT_EQ(small.Row16(20)[5], 0x001F);

    // What lies off the screen comes out black.
    CDib edge(10, 10);
    PatBlt(edge.Dc(), 0, 0, 10, 10, WHITENESS);
    ASSERT_TRUE(BitBlt(edge.Dc(), 0, 0, 10, 10, screen, -5, -5, SRCCOPY));
    EXPECT_EQ(edge.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(edge.At(4, 9), RGB(0, 0, 0));
    EXPECT_EQ(edge.At(9, 4), RGB(0, 0, 0));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    // The display's context, stretched to half the size.
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CDib half(20, 15);
    ASSERT_TRUE(StretchBlt(half.Dc(), 0, 0, 20, 15, display, 100, 50, 40, 30, SRCCOPY));
    EXPECT_EQ(half.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(half.At(17, 12), RGB(250, 240, 10));
    EXPECT_TRUE(DeleteDC(display));
}

TEST_F(ScreenX11Test, OtherProgramsWindowsAreFoundAndMeasured)
{
    CX11TestWindow window(300, 200, 120, 80);
    ASSERT_TRUE(window.IsOpen());
    HWND found = WindowFromPoint(POINT{350, 240});
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(IsWindow(found));
    RECT rect{}, client{};
    ASSERT_TRUE(GetWindowRect(found, &rect));
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, 200);
    EXPECT_EQ(rect.right, 420);
    EXPECT_EQ(rect.bottom, 280);
    ASSERT_TRUE(GetClientRect(found, &client));
    EXPECT_EQ(client.right, 120);
    EXPECT_FALSE(IsIconic(found));
    EXPECT_TRUE(IsWindowVisible(found));
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(found, &process);
    EXPECT_NE(thread, 0u);
    EXPECT_NE(thread, GetCurrentThreadId());
    EXPECT_EQ(process, (DWORD)getpid()); // the window says which process made it
    EXPECT_NE(WindowFromPoint(POINT{290, 240}), found);

    window.Focus();
    EXPECT_EQ(GetForegroundWindow(), found);

    // Another thread asks the screen alone, and finds the same window.
    HWND fromThread = nullptr;
    std::thread([&] { fromThread = WindowFromPoint(POINT{350, 240}); }).join();
    EXPECT_EQ(fromThread, found);

    window.Hide();
    EXPECT_TRUE(IsIconic(found));
    window.Close();
    EXPECT_FALSE(IsWindow(found));
    EXPECT_FALSE(GetWindowRect(found, &rect));
    EXPECT_EQ(GetWindowThreadProcessId(found, nullptr), 0u);
}

TEST_F(ScreenX11Test, AttachedInputSeesTheCursorTheScreenShows)
{
    CX11TestWindow window(500, 400, 60, 60);
    ASSERT_TRUE(window.IsOpen());
    window.SetCursor(6, 4, RGB(255, 0, 255), 2, 1);
    ASSERT_TRUE(SetCursorPos(530, 430));
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 530);
    EXPECT_EQ(p.y, 430);

    HCURSOR own = GetCursor();
    DWORD input = GetWindowThreadProcessId(WindowFromPoint(p), nullptr);
    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), input, TRUE));
    HCURSOR shown = GetCursor();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, own);
    EXPECT_EQ(GetCursor(), shown); // the same cursor, the same handle
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(shown, &info));
    EXPECT_EQ(info.xHotspot, 2u);
    EXPECT_EQ(info.yHotspot, 1u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    CDib picture(10, 10);
    PatBlt(picture.Dc(), 0, 0, 10, 10, WHITENESS);
    ASSERT_TRUE(DrawIcon(picture.Dc(), 1, 1, shown));
    EXPECT_EQ(picture.At(1, 1), RGB(255, 0, 255));
    EXPECT_EQ(picture.At(6, 4), RGB(255, 0, 255));
    EXPECT_EQ(picture.At(7, 4), RGB(255, 255, 255));
    EXPECT_EQ(picture.At(6, 5), RGB(255, 255, 255));

    ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), input, FALSE));
    EXPECT_EQ(GetCursor(), own);
    EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), input, FALSE)); // not attached any more
}

TEST_F(ScreenX11Test, ThreadsReadTheScreenAndItsCursorAtOnce)
{
    CX11TestWindow window(600, 100, 40, 30);
    ASSERT_TRUE(window.IsOpen());
    window.Paint(Pattern);
    window.SetCursor(4, 4, RGB(0, 255, 255), 0, 0);
    window.MovePointer(610, 110);

    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t, &wrong]
            {
                HDC screen = GetDC(nullptr);
                DWORD input = GetWindowThreadProcessId(WindowFromPoint(POINT{610, 110}), nullptr);
                bool attached = AttachThreadInput(GetCurrentThreadId(), input, TRUE) != FALSE;
                for (int i = 0; i < 20; ++i)
                {
                    CDib copy(40, 30);
                    POINT p{};
                    if (!BitBlt(copy.Dc(), 0, 0, 40, 30, screen, 600, 100, SRCCOPY) ||
                        copy.At(25, 20) != Pattern(25, 20) || !GetCursorPos(&p) || !attached ||
                        !DrawIcon(copy.Dc(), 0, 0, GetCursor()) || copy.At(1, 1) != RGB(0, 255, 255))
                        ++wrong[t];
                }
                AttachThreadInput(GetCurrentThreadId(), input, FALSE);
                ReleaseDC(nullptr, screen);
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
