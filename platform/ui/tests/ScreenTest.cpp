// The screen without an X11 display: its context exists and measures, but reading it fails, and other
// programs' windows and input are not there.

#include "ui/WinGdi.h"
#include "ui/WinUser.h"
#include "win32/Thread.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
HBITMAP MakeDib(int width, int height, void** bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}
} // namespace

TEST(ScreenWithoutDisplay, ReadingTheScreenFailsAndOtherWindowsAreNotThere)
{
    // The screen follows $DISPLAY: with none, there is no X11 screen.
    unsetenv("DISPLAY");

    void* bits = nullptr;
    HBITMAP bitmap = MakeDib(8, 8, &bits);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    auto expectUnreadable = [&](HDC screen)
    {
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
        EXPECT_FALSE(BitBlt(memory, 0, 0, 8, 8, screen, 0, 0, SRCCOPY));
        EXPECT_FALSE(StretchBlt(memory, 0, 0, 8, 8, screen, 0, 0, 4, 4, SRCCOPY));
    };
    HDC screen = GetDC(nullptr);
    expectUnreadable(screen);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    // A context of CreateDC goes with DeleteDC only.
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    expectUnreadable(display);
    EXPECT_EQ(ReleaseDC(nullptr, display), 0);
    EXPECT_TRUE(DeleteDC(display));
    EXPECT_EQ(CreateDC("WINSPOOL", "printer", nullptr, nullptr), nullptr);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);

    // No other program's window or input.
    EXPECT_EQ(WindowFromPoint(POINT{10, 10}), nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), 0x7FFFFFFE, TRUE));
    EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), GetCurrentThreadId(), TRUE));
}
