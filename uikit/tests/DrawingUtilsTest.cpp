#include "uikit/DrawingUtils.h"

#include "ui/afx/DC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A 200 by 150 white 32-bit picture to draw on, top line first.
class DrawingUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 200;
        info.bmiHeader.biHeight = -150;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        mBitmap.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        ASSERT_NE(mBitmap.GetSafeHandle(), nullptr);
        std::memset(bits, 0xFF, 200 * 150 * 4);
        ASSERT_TRUE(mDc.CreateCompatibleDC(nullptr));
        mOld = mDc.SelectObject(&mBitmap);
    }
    void TearDown() override { mDc.SelectObject(mOld); }

    bool Painted(int x, int y) { return mDc.GetPixel(x, y) != RGB(255, 255, 255); }

    CBitmap mBitmap;
    CDC mDc;
    CBitmap* mOld = nullptr;
};
} // namespace

TEST_F(DrawingUtilsTest, RectanglesIncludeTheirRightAndBottomEdges)
{
    RECT fill{0, 0, 9, 9};
    UDrawingUtils::FillRect(&mDc, &fill, RGB(255, 0, 0));
    EXPECT_EQ(mDc.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(mDc.GetPixel(9, 9), RGB(255, 0, 0));
    EXPECT_FALSE(Painted(10, 9));
    EXPECT_FALSE(Painted(9, 10));

    RECT frame{20, 20, 30, 25};
    UDrawingUtils::FrameRect(&mDc, &frame);
    EXPECT_EQ(mDc.GetPixel(30, 25), RGB(0, 0, 0));
    EXPECT_EQ(mDc.GetPixel(20, 25), RGB(0, 0, 0));
    EXPECT_FALSE(Painted(25, 22)); // inside stays
    EXPECT_FALSE(Painted(31, 25));
    UDrawingUtils::FrameRect(&mDc, &frame, &UDrawingUtils::GetRedBrush());
    EXPECT_EQ(mDc.GetPixel(30, 22), RGB(255, 0, 0));
}

TEST_F(DrawingUtilsTest, BitmapsAreDrawnCentredOnThePoint)
{
    CBitmap picture;
    std::vector<DWORD> blue(20 * 10, 0x000000FF);
    ASSERT_TRUE(picture.CreateBitmap(20, 10, 1, 32, blue.data()));
    UDrawingUtils::DrawBitmap(&mDc, &picture, 100, 100);
    EXPECT_EQ(mDc.GetPixel(90, 95), RGB(0, 0, 255));
    EXPECT_EQ(mDc.GetPixel(109, 104), RGB(0, 0, 255));
    EXPECT_FALSE(Painted(89, 95));
    EXPECT_FALSE(Painted(90, 94));
    EXPECT_FALSE(Painted(110, 104));
    EXPECT_FALSE(Painted(109, 105));
}

TEST_F(DrawingUtilsTest, ArrowHeadsStandOnTheLine)
{
    struct SCase
    {
        POINT from, to;
        POINT left, right; // the head's base corners
    };
    const SCase cases[] = {
        {{50, 10}, {50, 60}, {55, 50}, {45, 50}},     // straight down: 10 above the tip, 5 to either side
        {{10, 100}, {60, 100}, {50, 95}, {50, 105}},  // to the right
        {{100, 20}, {140, 60}, {137, 50}, {130, 57}}, // diagonal: corners cut toward zero
    };
    CBrush black(RGB(0, 0, 0));
    CBrush* oldBrush = mDc.SelectObject(&black);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        POINT from = c.from, to = c.to;
        UDrawingUtils::LineWithArrow(&mDc, from, to, 10);
        EXPECT_TRUE(Painted(c.to.x, c.to.y));
        EXPECT_TRUE(Painted(c.left.x, c.left.y));
        EXPECT_TRUE(Painted(c.right.x, c.right.y));
    }
    // Straight down, the base is exactly 11 pixels wide.
    EXPECT_FALSE(Painted(44, 50));
    EXPECT_FALSE(Painted(56, 50));
    mDc.SelectObject(oldBrush);
}

TEST(DrawingUtilsObjects, SharedFontsAndBrushesHaveTheirValues)
{
    // Made when the library loaded.
    EXPECT_TRUE(UDrawingUtils::sInitialized);
    EXPECT_FALSE(UDrawingUtils::Initialize());

    struct SFontCase
    {
        CFont* font;
        const char* face;
        LONG height;
        LONG weight;
    };
    for (const SFontCase& c : {SFontCase{UDrawingUtils::GetFont(), "Arial", -12, FW_NORMAL},
                               SFontCase{UDrawingUtils::GetCourier18Bold(), "Courier New", -18, FW_BOLD}})
    {
        LOGFONT log{};
        ASSERT_NE(c.font, nullptr);
        ASSERT_GT(c.font->GetLogFont(&log), 0);
        EXPECT_STREQ(log.lfFaceName, c.face);
        EXPECT_EQ(log.lfHeight, c.height);
        EXPECT_EQ(log.lfWeight, c.weight);
        EXPECT_EQ(log.lfCharSet, UDrawingUtils::GetDefaultCharSet());
    }

    struct SBrushCase
    {
        CBrush* brush;
        COLORREF color;
    };
    for (const SBrushCase& c : {SBrushCase{UDrawingUtils::sBlackBrush, 0x000000},
                                SBrushCase{UDrawingUtils::sLightYellowBrush, 0x80FFFF},
                                SBrushCase{&UDrawingUtils::GetLightBlueBrush(), 0xFFAEAE},
                                SBrushCase{&UDrawingUtils::GetRedBrush(), 0x0000FF}})
    {
        LOGBRUSH log{};
        ASSERT_EQ(c.brush->GetObject(sizeof(log), &log), (int)sizeof(log));
        EXPECT_EQ(log.lbColor, c.color);
    }
}

TEST(DrawingUtilsObjects, PointsTruncateTowardZero)
{
    RealPoint real{-1.7, 2.9};
    POINT p = UDrawingUtils::TranslatePoint(real);
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
    RealPoint back = UDrawingUtils::TranslatePoint(p);
    EXPECT_EQ(back.x, -1.0);
    EXPECT_EQ(back.y, 2.0);
    RealPoint same{-1.0, 2.0}, other{-1.0, 2.0000001};
    EXPECT_TRUE(UDrawingUtils::Equal(back, same));
    EXPECT_FALSE(UDrawingUtils::Equal(back, other));
}
