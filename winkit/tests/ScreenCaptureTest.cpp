// The capture rectangle and its rounding, and a capture without a screen to read: no X11 display here.

#include "winkit/ScreenCapture.h"

#include "ui/WinGdi.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class ScreenCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override { unsetenv("DISPLAY"); }
};
} // namespace

TEST_F(ScreenCaptureTest, SizesRoundToTheBlockSize)
{
    CScreenCapture capture;
    EXPECT_EQ(capture.GetBlockSize(), 4);
    struct SCase
    {
        unsigned short block, value;
        bool up;
        unsigned short expected;
    };
    const SCase cases[] = {
        {4, 321, true, 324}, {4, 321, false, 320},     {4, 1366, false, 1364}, {4, 20, true, 32},
        {4, 31, false, 32},  {4, 64, true, 64},        {16, 100, true, 112},   {16, 100, false, 96},
        {1, 333, true, 333}, {64, 65535, true, 65472}, // the next multiple would not fit
    };
    for (const SCase& c : cases)
    {
        capture.SetBlockSize(c.block);
        EXPECT_EQ(capture.AdjustWidth(c.value, c.up), c.expected) << c.block << " " << c.value;
        EXPECT_EQ(capture.AdjustHeight(c.value, c.up), c.expected);
    }
    capture.SetBlockSize(8);
    capture.SetBlockSize(3);
    capture.SetBlockSize(0);
    capture.SetBlockSize(128);
    EXPECT_EQ(capture.GetBlockSize(), 8);
}

TEST_F(ScreenCaptureTest, RegionsStayOnTheScreen)
{
    CScreenCapture capture;
    const int screenWidth = capture.GetScreenWidth(), screenHeight = capture.GetScreenHeight();
    ASSERT_EQ(screenWidth, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_GT(screenWidth, 400);
    ASSERT_GT(screenHeight, 300);
    EXPECT_EQ(capture.GetColor(), ColorRgb32);

    // The whole screen, rounded down.
    EXPECT_EQ(capture.GetX(), 0);
    EXPECT_EQ(capture.GetWidth(), capture.AdjustWidth(screenWidth, false));
    EXPECT_EQ(capture.GetBitmapWidth(), capture.GetWidth());

    capture.SetCapture(ScreenCaptureRegion);
    capture.SetX(10);
    capture.SetY(20);
    capture.SetWidth(321);
    capture.SetHeight(241);
    EXPECT_EQ(capture.GetWidth(), 324);
    EXPECT_EQ(capture.GetHeight(), 244);
    EXPECT_EQ(capture.GetX(), 10);
    EXPECT_EQ(capture.GetY(), 20);
    // Past the right edge it moves in; narrower than 32 it widens; as wide as the screen it is the screen.
    capture.SetX(static_cast<unsigned short>(screenWidth - 100));
    EXPECT_EQ(capture.GetX(), screenWidth - 324);
    capture.SetWidth(10);
    EXPECT_EQ(capture.GetWidth(), 32);
    capture.SetWidth(static_cast<unsigned short>(screenWidth));
    EXPECT_EQ(capture.GetWidth(), capture.AdjustWidth(screenWidth, false));
    capture.SetWidth(0);
    EXPECT_EQ(capture.GetX(), 0);

    // A bitmap size of its own wins until the capture size is set again.
    capture.SetWidth(100);
    capture.SetBitmapWidth(200);
    EXPECT_EQ(capture.GetBitmapWidth(), 200);
    capture.SetWidth(120);
    EXPECT_EQ(capture.GetBitmapWidth(), 120);
}

TEST_F(ScreenCaptureTest, RegionsAroundTheCursorFollowIt)
{
    CScreenCapture capture;
    const int screenWidth = capture.GetScreenWidth(), screenHeight = capture.GetScreenHeight();
    capture.SetCapture(ScreenCaptureCursor);
    capture.SetWidth(100);
    capture.SetHeight(80);
    struct SCase
    {
        int x, y;
        int left, top;
    };
    const SCase cases[] = {
        {10, 10, 0, 0},
        {screenWidth - 10, screenHeight - 10, screenWidth - 100, screenHeight - 80},
        {300, 200, 250, 160},
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(SetCursorPos(c.x, c.y));
        EXPECT_EQ(capture.GetX(), c.left) << c.x;
        EXPECT_EQ(capture.GetY(), c.top) << c.y;
    }
}

TEST_F(ScreenCaptureTest, WindowsAreCapturedAtTheSizeTheyWereChosenWith)
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "ScreenCaptureTestWindow";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(0, "ScreenCaptureTestWindow", "", WS_POPUP | WS_VISIBLE, 50, 60, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CScreenCapture capture;
    capture.SetWindow(window);
    capture.SetCapture(ScreenCaptureWindow);
    EXPECT_EQ(capture.GetWindow(), window);
    EXPECT_EQ(capture.GetWidth(), 200);
    EXPECT_EQ(capture.GetHeight(), 100);
    EXPECT_EQ(capture.GetX(), 50);
    EXPECT_EQ(capture.GetY(), 60);

    // Without a screen to read there is no picture, though the window is there.
    EXPECT_FALSE(capture.Capture());

    // Grown since: nothing to capture.
    MoveWindow(window, 50, 60, 300, 100, TRUE);
    EXPECT_EQ(capture.GetWidth(), 0);
    EXPECT_FALSE(capture.Capture());
    DestroyWindow(window);
}
