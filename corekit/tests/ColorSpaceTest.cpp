#include "corekit/ColorSpace.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct SComponentCase
{
    const char* name;
    unsigned char (*f)(unsigned char, unsigned char, unsigned char);
    unsigned char a, b, c;
    int expected;
};

TEST(ColorSpace, ComponentsFollowTheFixedPointFormulas)
{
    const SComponentCase cases[] = {
        {"Y of white", UColorSpace::RGBtoY, 255, 255, 255, 235},
        {"Y of black", UColorSpace::RGBtoY, 0, 0, 0, 16},
        {"Cb of grey", UColorSpace::RGBtoCb, 77, 77, 77, 128},
        {"Cr of grey", UColorSpace::RGBtoCr, 200, 200, 200, 128},
        {"Cb of blue", UColorSpace::RGBtoCb, 0, 0, 255, 239},
        {"Cr of red", UColorSpace::RGBtoCr, 255, 0, 0, 239},
        {"Cb of yellow", UColorSpace::RGBtoCb, 255, 255, 0, 16},
        {"R of 235 (no rounding term)", UColorSpace::YCbCrtoR, 235, 128, 128, 254},
        {"R of 240 clamped", UColorSpace::YCbCrtoR, 240, 128, 128, 255},
        {"R of 16", UColorSpace::YCbCrtoR, 16, 128, 128, 0},
        {"B clamped", UColorSpace::YCbCrtoB, 255, 255, 128, 255},
        {"G below zero clamped", UColorSpace::YCbCrtoG, 16, 255, 255, 0},
        {"R below zero clamped", UColorSpace::YCbCrtoR, 0, 128, 0, 0},
        {"G of mid grey", UColorSpace::YCbCrtoG, 128, 128, 128, 130},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.f(c.a, c.b, c.c), c.expected) << c.name;
    }
}

TEST(ColorSpace, GreyClipAndSixteenBitPacking)
{
    EXPECT_EQ(UColorSpace::GreytoColor(16), 0);
    EXPECT_EQ(UColorSpace::GreytoColor(235), 254);
    EXPECT_EQ(UColorSpace::GreytoColor(128), 130);
    EXPECT_EQ(UColorSpace::GreytoColor(0), 0);
    EXPECT_EQ(UColorSpace::GreytoColor(255), 255);

    EXPECT_EQ(UColorSpace::Limit(-384), 0);
    EXPECT_EQ(UColorSpace::Limit(-1), 0);
    EXPECT_EQ(UColorSpace::Limit(200), 200);
    EXPECT_EQ(UColorSpace::Limit(639), 255);

    EXPECT_EQ(UColorSpace::MakeRgb565(255, 255, 255), 0xFFFF);
    EXPECT_EQ(UColorSpace::MakeRgb555(255, 255, 255), 0x7FFF);
    EXPECT_EQ(UColorSpace::MakeRgb565(0x10, 0x24, 0x08), (0x10 >> 3) << 11 | (0x24 >> 2) << 5 | 0x08 >> 3);
    EXPECT_EQ(UColorSpace::RGB565toG(0x07E0), 252);
    EXPECT_EQ(UColorSpace::RGB565toR(0xF800), 248);
    EXPECT_EQ(UColorSpace::RGB565toB(0x001F), 248);
    EXPECT_EQ(UColorSpace::RGB555toR(0x7C00), 248);
    EXPECT_EQ(UColorSpace::RGB555toG(0x03E0), 248);
    EXPECT_EQ(UColorSpace::RGB555toB(0x001F), 248);
    // Bit 15 of RGB555 is not part of red.
    EXPECT_EQ(UColorSpace::RGB555toR(0x8000), 0);
    EXPECT_EQ(UColorSpace::RGB555toY(0x7FFF), UColorSpace::RGBtoY(248, 248, 248));
    EXPECT_EQ(UColorSpace::RGB565toCr(0xF800), UColorSpace::RGBtoCr(248, 0, 0));
}

TEST(ColorSpace, WholePixelForms)
{
    const unsigned char rgb[3] = {255, 0, 0};
    unsigned char y, cb, cr;
    UColorSpace::RGBtoYCbCr(rgb, &y, &cb, &cr);
    EXPECT_EQ(y, UColorSpace::RGBtoY(255, 0, 0));
    EXPECT_EQ(cb, UColorSpace::RGBtoCb(255, 0, 0));
    EXPECT_EQ(cr, 239);

    // In place over 4-byte pixels: byte 3 untouched.
    unsigned char frame[8] = {255, 255, 255, 7, 0, 0, 0, 9};
    UColorSpace::RGBtoYCbCr(frame, 2, 1);
    const unsigned char yuv[8] = {235, 128, 128, 7, 16, 128, 128, 9};
    EXPECT_EQ(0, memcmp(frame, yuv, 8));
    UColorSpace::YCbCrtoRGB(frame, 1, 2);
    const unsigned char back[8] = {254, 254, 254, 7, 0, 0, 0, 9};
    EXPECT_EQ(0, memcmp(frame, back, 8));

    const unsigned char twoY[2] = {16, 235};
    const unsigned char u = 128, v = 128;
    unsigned char out[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    UColorSpace::YCbCrtoRGB2(twoY, &u, &v, out);
    const unsigned char two[8] = {0, 0, 0, 1, 254, 254, 254, 1};
    EXPECT_EQ(0, memcmp(out, two, 8));
}

TEST(ColorSpace, SizeRules)
{
    EXPECT_EQ(UColorSpace::GetLineSize(ColorRgb24, 5), 16);
    EXPECT_EQ(UColorSpace::GetLineSize(ColorRgb24, 4), 12);
    EXPECT_EQ(UColorSpace::GetLineSize(ColorRgb24, 1), 4);
    EXPECT_EQ(UColorSpace::GetLineSize(ColorYuy2, 5), 10);
    EXPECT_EQ(UColorSpace::GetLineSize(ColorRgb565, 3), 6);
    EXPECT_EQ(UColorSpace::GetLineSize(ColorRgb32, 3), 12);
    EXPECT_EQ(UColorSpace::GetLineSize(ColorYv12, 3), 12); // every other format: 4 x width

    EXPECT_EQ(UColorSpace::GetImageSize(24, 5, 2), 32);
    EXPECT_EQ(UColorSpace::GetImageSize(32, 5, 2), 40);
    EXPECT_EQ(UColorSpace::GetImageSize(24, 4, 2), 24);
    EXPECT_EQ(UColorSpace::GetImageSize(16, 5, 3), 30);

    EXPECT_EQ(UColorSpace::GetPixelSize(ColorRgb555), 2);
    EXPECT_EQ(UColorSpace::GetPixelSize(ColorRgb24), 3);
    EXPECT_EQ(UColorSpace::GetPixelSize(ColorYuy2), 4);

    EXPECT_FALSE(UColorSpace::GetTopDown(ColorRgb24, 480));
    EXPECT_TRUE(UColorSpace::GetTopDown(ColorRgb24, -480));
    EXPECT_TRUE(UColorSpace::GetTopDown(ColorYuy2, 480));
    EXPECT_TRUE(UColorSpace::GetTopDown(ColorLuminance, 480));
}
} // namespace
