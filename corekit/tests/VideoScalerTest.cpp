/*
 * Checks the scalers' arithmetic and black borders by filling small frames, running Scale and
 * reading bytes back. The first tests take the index map alone: which source index an output index
 * reads, and as what offset. The later ones drive the RGB and YUV scalers, which fit a source
 * picture into a rectangle of a target frame. Where a test scales into part of the target, the
 * target size is set first, because a new target width resets the rectangle.
 */
#include "corekit/ResizeMap.h"
#include "corekit/RgbVideoScaler.h"
#include "corekit/YuvVideoScaler.h"
#include "VideoTestFrames.h"

#include <gtest/gtest.h>

using namespace videotest;

namespace
{
// Initialize comes after the three setters because a changed setting drops the built array; Map is
// then read once for each output index.
std::vector<LONG> MapOf(unsigned short in, unsigned short out, short gap)
{
    CResizeMap map;
    map.SetInputLength(in);
    map.SetOutputLength(out);
    map.SetGap(gap);
    map.Initialize();
    std::vector<LONG> values;
    for (unsigned short i = 0; i < out; i++)
        values.push_back(map.Map(i));
    return values;
}

TEST(ResizeMap, NearestNeighbourWithoutCentreOffset)
{
    // Each value is the output index times the input length, divided by the output length and
    // rounded down, then times the gap: index 5 gives 5 * 4 / 8 = 2, and 2 * 3 = 6.
    EXPECT_EQ(MapOf(4, 8, 3), (std::vector<LONG>{0, 0, 3, 3, 6, 6, 9, 9}));
    EXPECT_EQ(MapOf(8, 4, 1), (std::vector<LONG>{0, 2, 4, 6}));
    EXPECT_EQ(MapOf(3, 3, -10), (std::vector<LONG>{0, -10, -20}));
    // Index 1 reads source 5 / 3 = 1, offset 2; sampling at pixel centres would read source 2,
    // offset 4.
    EXPECT_EQ(MapOf(5, 3, 2), (std::vector<LONG>{0, 2, 6}));
    EXPECT_EQ(MapOf(0, 3, 4), (std::vector<LONG>{0, 0, 0}));
    // i x input length overflows 32 bits here.
    EXPECT_EQ(MapOf(65535, 65535, 1).back(), 65534);
}

TEST(ResizeMap, SettersRebuildOnlyOnChangeAndCopiesOwnTheirArray)
{
    CMemoryMap map;
    map.SetInputLength(2);
    map.SetOutputLength(4);
    map.SetGap(5);
    map.Initialize();
    const LONG* built = map.GetMap();
    map.SetGap(5);
    EXPECT_EQ(map.GetMap(), built);
    map.SetGap(6);
    // A changed gap makes the old offsets wrong, so the array is gone until Initialize builds it
    // again.
    EXPECT_EQ(map.GetMap(), nullptr);
    map.Initialize();
    EXPECT_EQ(map.Map(3), 6);

    CMemoryMap copy(map);
    ASSERT_NE(copy.GetMap(), nullptr);
    // With a shared array, a changed setting in one map would pull it from under the other.
    EXPECT_NE(copy.GetMap(), map.GetMap());
    EXPECT_EQ(copy.Map(3), 6);

    unsigned char bytes[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    copy.SetStart(bytes + 1);
    // Index 2 reads source 2 * 2 / 4 = 1, one gap of 6 from the start; the start is byte 1, so it
    // lands on byte 7.
    EXPECT_EQ(copy.GetDataPtr(2), bytes + 7);
    EXPECT_EQ(copy.GetData(1), 1);
}

TEST(VideoScaler, OutputXIsEvenAndSettingsReinitialise)
{
    CRgbVideoScaler scaler;
    scaler.SetOutputX(7);
    EXPECT_EQ(scaler.GetOutputX(), 6);

    scaler.SetTargetWidth(100);
    // A new target width puts the rectangle back to full width at X 0, so a caller has to set the
    // rectangle after the target.
    EXPECT_EQ(scaler.GetOutputX(), 0);
    EXPECT_EQ(scaler.GetOutputWidth(), 100);

    Frame in = MakeFrame(ColorRgb32, 2, 2, 0), out = MakeFrame(ColorRgb32, 2, 2, 0);
    scaler.SetOriginalWidth(2);
    scaler.SetOriginalHeight(2);
    scaler.SetInputColor(ColorRgb32);
    scaler.SetTargetWidth(2);
    scaler.SetTargetHeight(2);
    scaler.SetOutputColor(ColorRgb32);
    scaler.SetInputData(in.data());
    scaler.SetOutputData(out.data());
    // Scale does the pending setup itself; no Initialize call is needed before it.
    scaler.Scale();
    EXPECT_TRUE(scaler.IsInitialized());
    scaler.SetInputY(0); // unchanged: nothing to redo
    EXPECT_TRUE(scaler.IsInitialized());
    scaler.SetFlip(true);
    EXPECT_FALSE(scaler.IsInitialized());
    EXPECT_EQ(scaler.GetSign(), -1);
    EXPECT_EQ(scaler.AddSign(12), -12);
}

// A scaler writing an RGB32 picture into the middle of a taller target.
struct SRgb32Letterbox
{
    // The fills differ from each other and from black's 0, so a row shows whether it was copied,
    // blacked or left alone.
    Frame in = Frame(320 * 240 * 4, 0x55);
    Frame out = Frame(320 * 480 * 4, 0xAA);
    CRgbVideoScaler scaler;

    SRgb32Letterbox()
    {
        scaler.SetOriginalWidth(320);
        scaler.SetOriginalHeight(240);
        scaler.SetInputColor(ColorRgb32);
        scaler.SetTargetWidth(320);
        scaler.SetTargetHeight(480);
        scaler.SetOutputY(120);
        scaler.SetOutputHeight(240);
        scaler.SetOutputColor(ColorRgb32);
        scaler.SetInputData(in.data());
        scaler.SetOutputData(out.data());
    }
    // Counts the rows from first to last, both included, whose 1280 bytes (320 pixels of 4) all
    // hold the value; one stray byte and the row does not count.
    int CountRows(unsigned char value, int first, int last) const
    {
        int rows = 0;
        for (int r = first; r <= last; r++)
        {
            const unsigned char* line = &out[static_cast<size_t>(r) * 1280];
            rows += std::all_of(line, line + 1280, [&](unsigned char b) { return b == value; });
        }
        return rows;
    }
};

TEST(VideoScaler, BlacksTheBandsAroundTheRectangle)
{
    SRgb32Letterbox f;
    f.scaler.Scale();
    EXPECT_EQ(f.CountRows(0, 0, 119), 120);
    EXPECT_EQ(f.CountRows(0x55, 120, 359), 240);
    EXPECT_EQ(f.CountRows(0, 360, 479), 120);
}

TEST(VideoScaler, BlacksAgainOnlyForAnotherBuffer)
{
    SRgb32Letterbox f;
    f.scaler.Scale();
    // Row 0 lies in the upper band, so blacking it again would wipe this mark.
    f.out[0] = 9;
    f.scaler.SetOutputData(f.out.data());
    f.scaler.Scale();
    EXPECT_EQ(f.out[0], 9);

    Frame other(f.out.size(), 0xAA);
    f.scaler.SetOutputData(other.data());
    f.scaler.Scale();
    EXPECT_EQ(other[0], 0);
    // Going back to the first buffer counts as a change too: only the buffer last used is
    // remembered, so the mark of 9 is cleared.
    f.scaler.SetOutputData(f.out.data());
    f.scaler.Scale();
    EXPECT_EQ(f.out[0], 0);
}

// Flipped, the picture sits at the mirrored rows of an RGB target; the black bands must cover exactly
// the other rows, also when the rectangle is off centre.
TEST(VideoScaler, FlippedRgbBandsSurroundTheMirroredPicture)
{
    // The centred {1, 3} and the full {0, 5} look the same mirrored or not; the other three fail
    // if the picture or the bands are not mirrored.
    const struct
    {
        short y;
        unsigned short height;
    } rects[] = {{1, 2}, {0, 3}, {2, 3}, {1, 3}, {0, 5}};
    for (const auto& r : rects)
    {
        SCOPED_TRACE(testing::Message() << "rows " << r.y << " + " << r.height);
        Frame in = Frame(8 * 5 * 4, 0x55), out = Frame(8 * 5 * 4, 0xAA);
        CRgbVideoScaler scaler;
        scaler.SetOriginalWidth(8);
        scaler.SetOriginalHeight(5);
        scaler.SetInputColor(ColorRgb32);
        scaler.SetTargetWidth(8);
        scaler.SetTargetHeight(5);
        scaler.SetOutputY(r.y);
        scaler.SetOutputHeight(r.height);
        scaler.SetOutputColor(ColorRgb32);
        scaler.SetFlip(true);
        scaler.SetInputData(in.data());
        scaler.SetOutputData(out.data());
        scaler.Scale();
        // For {1, 2} this is 5 - 1 - 2 = 2: rows 2 and 3 hold the picture, rows 0, 1 and 4 are
        // black.
        const int first = 5 - r.y - r.height;
        for (int row = 0; row < 5; row++)
        {
            const unsigned char expected = row >= first && row < first + r.height ? 0x55 : 0;
            const unsigned char* line = &out[static_cast<size_t>(row) * 32];
            EXPECT_TRUE(std::all_of(line, line + 32, [&](unsigned char b) { return b == expected; }))
                << "row " << row;
        }
    }
}

TEST(VideoScaler, PlanarBordersUseLuminance22)
{
    Frame in = Noise(CVideoConverter::GetBufferSize(ColorYv12, 640, 360), 1);
    Frame out = MakeFrame(ColorYv12, 640, 480, 0xAA);
    CYuvVideoScaler scaler;
    scaler.SetOriginalWidth(640);
    scaler.SetOriginalHeight(360);
    scaler.SetInputColor(ColorYv12);
    scaler.SetTargetWidth(640);
    scaler.SetTargetHeight(480);
    scaler.SetOutputY(60);
    scaler.SetOutputHeight(360);
    scaler.SetOutputColor(ColorYv12);
    scaler.SetInputData(in.data());
    scaler.SetOutputData(out.data());
    scaler.Scale();
    for (int y : {0, 59, 420, 479})
        for (int x : {0, 333, 639})
            EXPECT_EQ(out[YuvOffset(ColorYv12, 640, 480, x, y, 0)], 22) << x << "," << y;
    for (int y : {0, 58, 420, 478})
        for (int c : {1, 2})
            EXPECT_EQ(out[YuvOffset(ColorYv12, 640, 480, 100, y, c)], 128) << y;
    // The picture itself: row 60 of the target is row 0 of the input.
    EXPECT_EQ(out[YuvOffset(ColorYv12, 640, 480, 5, 60, 0)], in[5]);
    EXPECT_EQ(out[YuvOffset(ColorYv12, 640, 480, 4, 60, 2)], in[YuvOffset(ColorYv12, 640, 360, 4, 0, 2)]);
}

TEST(VideoScaler, PlanarBandsOfOddPlaceAndSizeBlackTheirLastChromaLine)
{
    // A picture of odd width and height placed at odd offsets: the bands after it are of odd size too.
    for (EColorFormat color : {ColorYv12, ColorIyuv})
    {
        Frame in = Noise(CVideoConverter::GetBufferSize(color, 64, 48), 3);
        Frame out = MakeFrame(color, 64, 48, 0);
        CYuvVideoScaler scaler;
        scaler.SetOriginalWidth(64);
        scaler.SetOriginalHeight(48);
        scaler.SetInputColor(color);
        scaler.SetTargetWidth(64);
        scaler.SetTargetHeight(48);
        scaler.SetOutputX(5);
        scaler.SetOutputWidth(53);
        scaler.SetOutputY(3);
        scaler.SetOutputHeight(41);
        scaler.SetOutputColor(color);
        scaler.SetInputData(in.data());
        scaler.SetOutputData(out.data());
        scaler.Scale();
        for (int c : {1, 2})
        {
            for (int x = 0; x < 64; x += 2)
            {
                EXPECT_EQ(out[YuvOffset(color, 64, 48, x, 47, c)], 128) << x;
                EXPECT_EQ(out[YuvOffset(color, 64, 48, x, 0, c)], 128) << x;
            }
            for (int y = 0; y < 48; y += 2)
            {
                EXPECT_EQ(out[YuvOffset(color, 64, 48, 63, y, c)], 128) << y;
                EXPECT_EQ(out[YuvOffset(color, 64, 48, 0, y, c)], 128) << y;
            }
        }
    }
}

TEST(VideoScaler, FlippedInputStartsAtTheMirroredRow)
{
    CRgbVideoScaler scaler;
    unsigned char frame[64] = {};
    scaler.SetOriginalWidth(5);
    scaler.SetOriginalHeight(4);
    scaler.SetInputColor(ColorRgb24);
    scaler.SetInputY(1);
    scaler.SetInputX(1);
    scaler.SetInputData(frame);
    // Five pixels of 3 bytes make 15, padded to a line of 16; row 1, column 1 starts at 16 + 3 =
    // 19.
    EXPECT_EQ(scaler.GetInputDataStart(), frame + 16 * 1 + 3);
    scaler.SetFlip(true);
    EXPECT_EQ(scaler.GetInputLineSize(), -16);
    // Flipped, row 1 becomes 4 - 1 - 1 = 2 in memory, and the step of -16 leads from there to the
    // lines before it.
    EXPECT_EQ(scaler.GetInputDataStart(), frame + 16 * 2 + 3);
}

TEST(VideoScaler, OddWidth422BandsStayInsideTheirLines)
{
    // Target 5 wide: the right band (columns 2 to 4) ends on a lone pixel; the frame is exactly 10 bytes
    // a line, so a whole pair there would run past it.
    Frame in = Noise(CVideoConverter::GetBufferSize(ColorYuy2, 2, 3), 2);
    Frame out = MakeFrame(ColorYuy2, 5, 3, 0xAA);
    CYuvVideoScaler scaler;
    scaler.SetOriginalWidth(2);
    scaler.SetOriginalHeight(3);
    scaler.SetInputColor(ColorYuy2);
    scaler.SetTargetWidth(5);
    scaler.SetTargetHeight(3);
    scaler.SetOutputWidth(2);
    scaler.SetOutputColor(ColorYuy2);
    scaler.SetInputData(in.data());
    scaler.SetOutputData(out.data());
    scaler.Scale();
    for (int row = 0; row < 3; row++)
    {
        const unsigned char* line = &out[row * 10];
        // Three black pixels from byte 4 on, as the two picture pixels take 4 bytes. The last one
        // has only its first chroma byte. Packed black has luminance 16, where the planar borders
        // have 22.
        const unsigned char expected[6] = {16, 128, 16, 128, 16, 128};
        EXPECT_EQ(0, memcmp(line + 4, expected, 6)) << row;
        EXPECT_EQ(0, memcmp(line, &in[row * 4], 4)) << row; // same width: the row copied whole
    }
}
} // namespace
