// Captures of an X11 screen (the test runs under xvfb-run) with another program's window on it, painted
// with a pattern the test chose.

#include "winkit/ScreenCapture.h"
#include "winkit/tests/PictureTestSupport.h"

#include "ui/testing/X11TestWindow.h"
#include "ui/WinUser.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
COLORREF Pattern(int x, int y)
{
    return RGB((x * 4) & 0xFF, (y * 5) & 0xFF, x < 32 ? 40 : 200);
}

class ScreenCaptureX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveX11Display())
            GTEST_SKIP() << "no X11 display";
        mWindow = std::make_unique<CX11TestWindow>(200, 100, 64, 48);
        ASSERT_TRUE(mWindow->IsOpen());
        mWindow->Paint(Pattern);
        mWindow->SetCursor(6, 4, RGB(255, 0, 255), 2, 1);
    }

    std::unique_ptr<CX11TestWindow> mWindow;
};
} // namespace

TEST_F(ScreenCaptureX11Test, ARegionIsGrabbedWithTheCursorWhenAsked)
{
    CScreenCapture capture;
    EXPECT_EQ(capture.GetScreenWidth(), 1280);
    EXPECT_EQ(capture.GetColor(), ColorRgb32);
    capture.SetCapture(ScreenCaptureRegion);
    capture.SetX(200);
    capture.SetY(100);
    capture.SetWidth(64);
    capture.SetHeight(48);
    mWindow->MovePointer(220, 120);

    ASSERT_TRUE(capture.Capture());
    for (int y : {0, 20, 47})
        for (int x : {0, 20, 31, 32, 63})
            EXPECT_EQ(PixelOf(capture.GetBitmap(), x, y), Pattern(x, y)) << x << "," << y;

    // The cursor's picture, its hot spot at the pointer.
    capture.SetWantCursor(true);
    ASSERT_TRUE(capture.Capture());
    for (int y = 19; y < 23; ++y)
        for (int x = 18; x < 24; ++x)
            EXPECT_EQ(PixelOf(capture.GetBitmap(), x, y), RGB(255, 0, 255)) << x << "," << y;
    EXPECT_EQ(PixelOf(capture.GetBitmap(), 24, 20), Pattern(24, 20));
    EXPECT_EQ(PixelOf(capture.GetBitmap(), 20, 23), Pattern(20, 23));
}

TEST_F(ScreenCaptureX11Test, ALargerBitmapIsWhiteAroundTheCapture)
{
    CScreenCapture capture;
    capture.SetCapture(ScreenCaptureRegion);
    capture.SetX(200);
    capture.SetY(100);
    capture.SetWidth(64);
    capture.SetHeight(48);
    capture.SetBitmapWidth(80);
    capture.SetBitmapHeight(60);
    ASSERT_TRUE(capture.Capture());
    EXPECT_EQ(PixelOf(capture.GetBitmap(), 63, 47), Pattern(63, 47));
    EXPECT_EQ(PixelOf(capture.GetBitmap(), 64, 10), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(capture.GetBitmap(), 79, 59), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(capture.GetBitmap(), 10, 48), RGB(255, 255, 255));
}

TEST_F(ScreenCaptureX11Test, TheForegroundWindowIsCapturedWhenNoneIsGiven)
{
    mWindow->Focus();
    CScreenCapture capture;
    capture.SetCapture(ScreenCaptureWindow);
    ASSERT_NE(capture.GetWindow(), nullptr);
    EXPECT_EQ(capture.GetWidth(), 64);
    EXPECT_EQ(capture.GetHeight(), 48);
    EXPECT_EQ(capture.GetX(), 200);
    EXPECT_EQ(capture.GetY(), 100);
    ASSERT_TRUE(capture.Capture());
    EXPECT_EQ(PixelOf(capture.GetBitmap(), 40, 30), Pattern(40, 30));

    // A window that is no longer shown has nothing to capture.
    mWindow->Hide();
    EXPECT_EQ(capture.GetWidth(), 0);
    EXPECT_FALSE(capture.Capture());
}
