#include "corekit/NoiceReducer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Runs the reducer over a luminance-only frame given row by row.
std::vector<std::vector<int>> Reduce(const std::vector<std::vector<int>>& rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    std::vector<unsigned char> frame;
    for (const auto& row : rows)
        for (int v : row)
            frame.push_back(static_cast<unsigned char>(v));
    CNoiceReducer reducer;
    reducer.SetInputColor(ColorLuminance);
    reducer.SetOriginalWidth(static_cast<unsigned short>(width));
    reducer.SetOriginalHeight(static_cast<unsigned short>(height));
    reducer.SetInputData(frame.data());
    reducer.Process();
    std::vector<std::vector<int>> out(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[y][x] = frame[y * width + x];
    return out;
}

TEST(NoiceReducerTest, ImpulsesBecomeTheMeanOfTheirNeighbours)
{
    struct SCase
    {
        const char* name;
        int centre, left, right, up, down;
        int result;
    } cases[] = {
        {"peak", 100, 50, 50, 50, 50, 50},
        {"peak, mean rounded down", 100, 50, 51, 52, 54, 51},
        {"hole", 10, 50, 60, 70, 80, 65},
        {"within 16", 100, 90, 90, 90, 90, 100},
        {"exactly 16 above", 66, 50, 50, 50, 50, 66},
        {"17 above", 67, 50, 50, 50, 50, 50},
        {"one neighbour higher", 100, 50, 50, 120, 50, 100},
        {"one neighbour too close", 100, 50, 50, 50, 84, 100},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto out = Reduce({{0, c.up, 0}, {c.left, c.centre, c.right}, {0, c.down, 0}});
        EXPECT_EQ(out[1][1], c.result);
        EXPECT_EQ(out[0][1], c.up);
        EXPECT_EQ(out[1][0], c.left);
        EXPECT_EQ(out[1][2], c.right);
        EXPECT_EQ(out[2][1], c.down);
    }
}

TEST(NoiceReducerTest, WorksInPlaceAndNeverTouchesTheOuterRing)
{
    // The sample right of the spike stands out only once the spike has been replaced.
    const auto out = Reduce({
        {50, 50, 50, 50, 255},
        {50, 200, 120, 50, 0},
        {50, 50, 50, 50, 255},
    });
    EXPECT_EQ(out[1][1], (50 + 120 + 50 + 50) / 4);
    EXPECT_EQ(out[1][2], (67 + 50 + 50 + 50) / 4);
    EXPECT_EQ(out[1][3], 50);
    EXPECT_EQ(out[1][4], 0);
    EXPECT_EQ(out[0][4], 255);
    // Frames without an inner sample are left alone.
    EXPECT_EQ(Reduce({{50, 200, 50}, {200, 50, 200}}),
              (std::vector<std::vector<int>>{{50, 200, 50}, {200, 50, 200}}));
}

struct SFrameCase
{
    const char* name;
    EColorFormat color;
    int bytesPerPixel; // packed bytes of one pixel of the 4x3 test frame (0: planar)
    int lumaOffset;    // where the centre pixel's luminance is
    bool reduced;      // false: no luminance the rule can walk, nothing changes
};

// A 4x3 frame filled with 50, the luminance of pixel (1, 1) raised to 200; only that byte may change.
TEST(NoiceReducerTest, OnlyLuminanceChanges)
{
    const SFrameCase cases[] = {
        {"YUY2", ColorYuy2, 2, 0, true},      {"YVYU", ColorYvyu, 2, 0, true},
        {"UYVY", ColorUyvy, 2, 1, true},      {"AYUV", ColorAyuv, 4, 1, true},
        {"YV12", ColorYv12, 0, 0, true},      {"IYUV", ColorIyuv, 0, 0, true},
        {"RGB32", ColorRgb32, 4, 0, false},   {"RGB24", ColorRgb24, 3, 0, false},
        {"RGB565", ColorRgb565, 2, 0, false}, {"none", ColorNone, 4, 0, false},
    };
    const int width = 4, height = 3;
    for (const SFrameCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t lineSize = c.bytesPerPixel == 0 ? width : static_cast<size_t>(width * c.bytesPerPixel);
        const size_t size = c.bytesPerPixel == 0 ? width * height * 3 / 2 : lineSize * height;
        // Guard bytes after the frame catch a walk past its end.
        std::vector<unsigned char> frame(size + 64, 50);
        const size_t centre = lineSize + (c.bytesPerPixel == 0 ? 1 : c.bytesPerPixel) + c.lumaOffset;
        frame[centre] = 200;
        std::vector<unsigned char> expected = frame;
        if (c.reduced)
            expected[centre] = 50;

        CNoiceReducer reducer;
        reducer.SetInputColor(c.color);
        reducer.SetOriginalWidth(width);
        reducer.SetOriginalHeight(height);
        reducer.SetInputData(frame.data());
        reducer.Process();
        EXPECT_EQ(frame, expected);
    }
}

TEST(NoiceReducerTest, WithoutAFrameNothingHappens)
{
    CNoiceReducer reducer;
    reducer.SetInputColor(ColorYuy2);
    reducer.Process(); // no data, no geometry
    unsigned char sample = 7;
    reducer.SetInputData(&sample);
    reducer.Process(); // data, no geometry
    EXPECT_EQ(sample, 7);
}
} // namespace
