#include "uikit/BitmapCapture.h"

#include "ui/afx/DC.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
COLORREF PixelOf(CBitmap* bitmap, int x, int y)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(bitmap);
    COLORREF color = dc.GetPixel(x, y);
    dc.SelectObject(old);
    return color;
}

// Video levels come back to within a step of the full range.
bool Near(COLORREF a, COLORREF b)
{
    auto close = [](int x, int y) { return x - y <= 2 && y - x <= 2; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}
} // namespace

TEST(BitmapCaptureTest, FramesOfAnyFormatBecome32BitBitmapsOfTheirSize)
{
    CBitmapCapture capture;
    // RGB24, top line first as the converter takes it: red, green / blue, white.
    std::vector<unsigned char> rgb = {0,   0, 255, 0,   255, 0,   0, 0, // a row is padded to 8 bytes
                                      255, 0, 0,   255, 255, 255, 0, 0};
    std::unique_ptr<CBitmap> bitmap(capture.MakeBitmap(rgb.data(), ColorRgb24, 2, 2));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_TRUE(bitmap->GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(PixelOf(bitmap.get(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(bitmap.get(), 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(bitmap.get(), 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(bitmap.get(), 1, 1), RGB(255, 255, 255));

    // The same object takes the next frame's size and format: a 4 by 2 YUY2 frame, black left, white right.
    std::vector<unsigned char> yuy2 = {16, 128, 16, 128, 235, 128, 235, 128,
                                       16, 128, 16, 128, 235, 128, 235, 128};
    bitmap.reset(capture.MakeBitmap(yuy2.data(), ColorYuy2, 4, 2));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(bitmap->GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_TRUE(Near(PixelOf(bitmap.get(), 0, 1), RGB(0, 0, 0)));
    EXPECT_TRUE(Near(PixelOf(bitmap.get(), 3, 0), RGB(255, 255, 255)));

    EXPECT_EQ(capture.MakeBitmap(rgb.data(), ColorRgb24, 0, 2), nullptr);
    EXPECT_EQ(capture.MakeBitmap(nullptr, ColorRgb24, 2, 2), nullptr);
}
