#include "corekit/FieldRemover.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
struct SCase
{
    const char* name;
    EColorFormat color;
    int width, height; // a negative height reads the buffer from its last line up
    int lineSize;      // bytes of one stored line (of the Y plane for planar frames)
    bool keepSecond;
    std::vector<int> lines; // which original line each stored line holds afterwards
};

const SCase kCases[] = {
    {"YUY2, odd height, first field", ColorYuy2, 4, 5, 8, false, {0, 0, 2, 2, 4}},
    {"YUY2, odd height, second field", ColorYuy2, 4, 5, 8, true, {1, 1, 3, 3, 4}},
    {"UYVY", ColorUyvy, 2, 4, 4, false, {0, 0, 2, 2}},
    {"RGB24, padded lines copied whole", ColorRgb24, 5, 4, 16, false, {0, 0, 2, 2}},
    {"RGB565", ColorRgb565, 3, 2, 6, true, {1, 1}},
    {"RGB32 read upward", ColorRgb32, 2, -4, 8, false, {1, 1, 3, 3}},
    {"RGB32 read upward, odd height", ColorRgb32, 2, -5, 8, false, {0, 2, 2, 4, 4}},
    {"single line", ColorRgb32, 2, 1, 8, false, {0}},
    {"YV12 luminance", ColorYv12, 4, 4, 4, true, {1, 1, 3, 3}},
    {"IYUV luminance", ColorIyuv, 4, 4, 4, false, {0, 0, 2, 2}},
};

TEST(FieldRemoverTest, LinesOfTheDroppedFieldCopyTheirPartners)
{
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const int lines = std::abs(c.height);
        const bool planar = c.color == ColorYv12 || c.color == ColorIyuv;
        const size_t lumaSize = static_cast<size_t>(c.lineSize) * lines;
        const size_t size = planar ? lumaSize * 3 / 2 : lumaSize;
        // Every byte of stored line i holds i (chroma planes 0xC0); guard bytes follow the frame.
        std::vector<unsigned char> frame(size + 16, 0xEE);
        for (size_t i = 0; i < size; ++i)
            frame[i] = i < lumaSize ? static_cast<unsigned char>(i / c.lineSize) : 0xC0;
        std::vector<unsigned char> expected = frame;
        for (int line = 0; line < lines; ++line)
            for (int b = 0; b < c.lineSize; ++b)
                expected[static_cast<size_t>(line) * c.lineSize + b] =
                    static_cast<unsigned char>(c.lines[line]);

        CFieldRemover remover;
        remover.SetVideoFrame(frame.data(), c.color, c.width, c.height, c.keepSecond);
        EXPECT_EQ(remover.GetKeepSecondField(), c.keepSecond);
        EXPECT_EQ(remover.GetFlip(), c.height < 0);
        remover.Process();
        EXPECT_EQ(frame, expected);
    }
}

TEST(FieldRemoverTest, OtherFormatsAreLeftAlone)
{
    for (EColorFormat color : {ColorNone, ColorY411, ColorYvu9, ColorLuminance})
    {
        std::vector<unsigned char> frame(64);
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<unsigned char>(i);
        const std::vector<unsigned char> before = frame;
        CFieldRemover remover;
        remover.SetVideoFrame(frame.data(), color, 4, 4, false);
        remover.Process();
        EXPECT_EQ(frame, before) << static_cast<int>(color);
    }
}
} // namespace
