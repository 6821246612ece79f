#include "corekit/AudioLevelPicture.h"
#include "corekit/BitmapImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// A block of 16-bit mono samples all of one value: its level is value / 128.
std::vector<unsigned char> Constant16(int16_t value, int frames)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < frames; ++i)
    {
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    }
    return bytes;
}

struct SPixel
{
    unsigned char b, g, r, x;
};

SPixel PixelAt(const std::vector<unsigned char>& picture, int row, int column)
{
    const unsigned char* p = picture.data() + (row * 4 + column) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void ExpectPixel(const std::vector<unsigned char>& picture, int row, SPixel want)
{
    for (int column = 0; column < 4; ++column)
    {
        const SPixel got = PixelAt(picture, row, column);
        EXPECT_EQ(got.b, want.b) << "row " << row;
        EXPECT_EQ(got.g, want.g) << "row " << row;
        EXPECT_EQ(got.r, want.r) << "row " << row;
        EXPECT_EQ(got.x, want.x) << "row " << row;
    }
}

TEST(AudioLevelPictureTest, DefaultPicture)
{
    CAudioLevelPicture picture;
    EXPECT_EQ(picture.GetColor(), ColorRgb32);
    EXPECT_EQ(picture.GetWidth(), 4);
    EXPECT_EQ(picture.GetHeight(), 256);
    EXPECT_TRUE(picture.GetTopDown());
    EXPECT_EQ(picture.GetImageSize(), 4096);
    EXPECT_FALSE(picture.GetFlag());
}

TEST(AudioLevelPictureTest, EmptyQueueLeavesThePictureAlone)
{
    CAudioLevelPicture levels;
    std::vector<unsigned char> picture(4096, 0x5A);
    LONG start[2] = {7, 7}, stop[2] = {7, 7};
    EXPECT_FALSE(levels.GetNextImage(picture.data(), start, stop));
    EXPECT_EQ(picture, std::vector<unsigned char>(4096, 0x5A));
    EXPECT_EQ(start[0], 7);
    EXPECT_EQ(stop[1], 7);
}

// Which rows of a bar show the gradient, for a level, with the picture either way up.
TEST(AudioLevelPictureTest, BarsGrowFromTheBottom)
{
    struct SCase
    {
        const char* name;
        bool topDown;
        int16_t sample; // constant 16-bit mono block
        int firstLit, lastLit;
    } cases[] = {
        {"silence, top-down", true, 0, 255, 255},
        {"silence, bottom-up", false, 0, 0, 0},
        {"level 100, top-down", true, 100 * 128, 155, 255},
        {"level 100, bottom-up", false, 100 * 128, 0, 100},
        {"full scale, top-down", true, 32767, 0, 255},
        {"full scale, bottom-up", false, -32768, 0, 255},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAudioLevelPicture levels;
        levels.SetChannelCount(1);
        levels.SetTopDown(c.topDown);
        std::vector<unsigned char> block = Constant16(c.sample, 1024);
        levels.AddLevel(block.data(), static_cast<ULONG>(block.size()), 1, 2, 3, 4);
        std::vector<unsigned char> picture(static_cast<size_t>(levels.GetImageSize()), 0x5A);
        LONG start[2] = {}, stop[2] = {};
        ASSERT_TRUE(levels.GetNextImage(picture.data(), start, stop));
        for (int row = 0; row < 256; ++row)
        {
            const bool lit = row >= c.firstLit && row <= c.lastLit;
            const int red = c.topDown ? 255 - row : row;
            const SPixel want =
                lit ? SPixel{0, static_cast<unsigned char>(255 - red), static_cast<unsigned char>(red), 0}
                    : SPixel{0, 0, 0, 0};
            ExpectPixel(picture, row, want);
        }
    }
}

TEST(AudioLevelPictureTest, QueueHandsOutLevelsOldestFirstWithTheirTimes)
{
    CAudioLevelPicture levels;
    levels.SetChannelCount(1);
    std::vector<unsigned char> quiet = Constant16(0, 512), loud = Constant16(32767, 512);
    levels.AddLevel(quiet.data(), static_cast<ULONG>(quiet.size()), 10, 11, 12, 13);
    levels.AddLevel(loud.data(), static_cast<ULONG>(loud.size()), 20, 21, 22, 23);
    // Left queued: the destructor frees it.
    levels.AddLevel(loud.data(), static_cast<ULONG>(loud.size()), 30, 31, 32, 33);

    std::vector<unsigned char> picture(4096);
    LONG start[2] = {}, stop[2] = {};
    ASSERT_TRUE(levels.GetNextImage(picture.data(), start, stop));
    EXPECT_EQ(start[0], 10);
    EXPECT_EQ(start[1], 11);
    EXPECT_EQ(stop[0], 12);
    EXPECT_EQ(stop[1], 13);
    ExpectPixel(picture, 0, {0, 0, 0, 0}); // silence: only the bottom row shows
    ASSERT_TRUE(levels.GetNextImage(picture.data(), start, stop));
    EXPECT_EQ(start[0], 20);
    EXPECT_EQ(stop[1], 23);
    ExpectPixel(picture, 0, {0, 0, 255, 0}); // full scale reaches red at the top
}

TEST(AudioLevelPictureTest, PixelFormats)
{
    struct SCase
    {
        EColorFormat color;
        LONG imageSize;
        std::vector<unsigned char> topRow;    // first pixel of row 0: red
        std::vector<unsigned char> bottomRow; // first pixel of row 255: green
    } cases[] = {
        {ColorRgb555, 2048, {0x00, 0x7C}, {0xE0, 0x03}}, {ColorRgb565, 2048, {0x00, 0xF8}, {0xE0, 0x07}},
        {ColorRgb24, 3072, {0, 0, 255}, {0, 255, 0}},    {ColorRgba32, 4096, {0, 0, 255, 0}, {0, 255, 0, 0}},
        {ColorYuy2, 4096, {0, 0, 0, 0}, {0, 0, 0, 0}}, // not drawn: zero bytes
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.color));
        CAudioLevelPicture levels;
        levels.SetColor(c.color);
        EXPECT_EQ(levels.GetImageSize(), c.imageSize);
        std::vector<unsigned char> loud = Constant16(32767, 1024);
        levels.AddLevel(loud.data(), static_cast<ULONG>(loud.size()), 0, 0, 0, 0);
        std::vector<unsigned char> picture(static_cast<size_t>(c.imageSize), 0x5A);
        LONG start[2], stop[2];
        ASSERT_TRUE(levels.GetNextImage(picture.data(), start, stop));
        const size_t pixel = c.topRow.size();
        const size_t bottom = static_cast<size_t>(c.imageSize) - 4 * pixel;
        EXPECT_EQ(std::vector<unsigned char>(picture.begin(), picture.begin() + pixel), c.topRow);
        EXPECT_EQ(std::vector<unsigned char>(picture.begin() + bottom, picture.begin() + bottom + pixel),
                  c.bottomRow);
    }
}

TEST(AudioLevelPictureTest, WidthSetsTheImageSize)
{
    CAudioLevelPicture levels;
    levels.SetWidth(2);
    EXPECT_EQ(levels.GetImageSize(), 2 * 4 * 256);
    levels.SetWidth(0);
    EXPECT_EQ(levels.GetImageSize(), 0);
    std::vector<unsigned char> loud = Constant16(32767, 1024);
    levels.AddLevel(loud.data(), static_cast<ULONG>(loud.size()), 0, 0, 0, 0);
    unsigned char guard = 0x5A;
    LONG start[2], stop[2];
    EXPECT_TRUE(levels.GetNextImage(&guard, start, stop));
    EXPECT_EQ(guard, 0x5A);
}

TEST(BitmapImageTest, BufferHoldsTheLinesOfTheBitmapWidth)
{
    struct SCase
    {
        EColorFormat color;
        short width, height, bitmapWidth;
        short lineSize;
        ULONG bufferSize;
    } cases[] = {
        {ColorRgb24, 5, 3, 0, 16, 48},  {ColorRgb24, 5, -3, 0, 16, 48}, {ColorRgb24, 5, 3, 8, 24, 72},
        {ColorRgb32, 4, 2, 0, 16, 32},  {ColorYuy2, 6, 2, 0, 12, 24},   {ColorRgb565, 3, 0, 0, 6, 0},
        {ColorRgb32, -4, 2, 0, -16, 0}, // a negative width holds nothing
    };
    for (const SCase& c : cases)
    {
        CBitmapImage image(c.color, c.width, c.height, c.bitmapWidth);
        EXPECT_EQ(image.GetInputLineSize(), c.lineSize);
        EXPECT_EQ(image.GetBufferSize(), c.bufferSize);
        EXPECT_EQ(image.GetBuffer() != nullptr, c.bufferSize != 0);
        EXPECT_EQ(image.GetHeight(), c.height);
    }
}

TEST(BitmapImageTest, CopyOwnsItsOwnBuffer)
{
    CBitmapImage image(ColorRgb32, 2, 2, 0);
    image.GetBuffer()[0] = 1;
    CBitmapImage copy(image);
    image.GetBuffer()[0] = 2;
    ASSERT_NE(copy.GetBuffer(), image.GetBuffer());
    EXPECT_EQ(copy.GetBuffer()[0], 1);
    CBitmapImage assigned(ColorRgb24, 1, 1, 0);
    assigned = image;
    EXPECT_EQ(assigned.GetBufferSize(), 16u);
    EXPECT_EQ(assigned.GetBuffer()[0], 2);
    EXPECT_NE(assigned.GetBuffer(), image.GetBuffer());
}
} // namespace
