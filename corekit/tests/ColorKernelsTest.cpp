/*
 * Compares the kernels of each instruction set the processor can run with the formulas of
 * UColorSpace and, through CVideoConverter, with the base set. UColorKernels::Select changes
 * static function pointers, so a test selects a set and then either keeps the pointers or converts
 * a frame before selecting the next. The fixture gathers the usable sets and restores the widest
 * one afterwards, because the selection is shared by the whole process. Two tests sweep the colour
 * values exhaustively; the last runs noise frames of awkward sizes.
 */
#include "corekit/ColorKernels.h"
#include "corekit/ColorSpace.h"
#include "corekit/VideoConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// The instruction sets this processor runs, narrowest first; the widest is selected again on leaving.
class ColorKernels : public testing::Test
{
protected:
    void SetUp() override
    {
        // Relies on the enum values running without gaps from the base set to the widest, so mSets
        // starts with the base set and ends with the supported one.
        for (int set = InstructionSetBase; set <= UColorKernels::GetSupported(); set++)
            mSets.push_back(static_cast<EInstructionSet>(set));
        RecordProperty("instruction_sets", static_cast<int>(mSets.size()));
    }
    // Runs after a failed ASSERT too, so a broken test does not leave a narrower set selected for
    // the next.
    void TearDown() override { UColorKernels::Select(UColorKernels::GetSupported()); }

    std::vector<EInstructionSet> mSets;
};

TEST_F(ColorKernels, OnlyTheSetsTheProcessorRunsCanBeSelected)
{
    EXPECT_EQ(UColorKernels::GetSelected(), UColorKernels::GetSupported()) << "the widest at start";
    for (EInstructionSet set : mSets)
    {
        ASSERT_TRUE(UColorKernels::Select(set));
        EXPECT_EQ(UColorKernels::GetSelected(), set);
    }
    // A refused Select must leave the last choice in place, which is the end of mSets after the
    // loop above. A processor with AVX-512 has nothing to refuse here.
    if (UColorKernels::GetSupported() < InstructionSetAvx512)
    {
        EXPECT_FALSE(UColorKernels::Select(InstructionSetAvx512));
        EXPECT_EQ(UColorKernels::GetSelected(), mSets.back());
    }
}

// Every Y at both positions of a pair with every U and V, pairs of a row differing, in each byte order of
// packed 4:2:2: the bytes of the formulas, byte 3 kept, nothing written past what the kernel reports.
TEST_F(ColorKernels, PackedToBgrxGivesTheFormulasForEveryYuv)
{
    using TKernel =
        LONG (*)(const unsigned char*, const unsigned char*, const unsigned char*, unsigned char*, LONG);
    std::vector<TKernel> kernels;
    for (EInstructionSet set : mSets)
    {
        UColorKernels::Select(set);
        kernels.push_back(UColorKernels::sPackedToBgrx);
    }
    const struct
    {
        const char* name;
        int y, u, v; // byte positions in the group; the second Y is y + 2
    } layouts[] = {{"YUY2", 0, 1, 3}, {"UYVY", 1, 0, 2}, {"YVYU", 0, 3, 1}};
    // 512 pixels are 256 pairs, one for each Y value; a pair takes 4 bytes in and 8 bytes out.
    const LONG width = 512;
    std::vector<unsigned char> row(2 * width), expected(4 * width), out(4 * width);
    for (const auto& layout : layouts)
        for (int u = 0; u < 256; u++)
            for (int v = 0; v < 256; v++)
            {
                for (LONG k = 0; k < width / 2; k++)
                {
                    // Pair k: Y k and 255 - k, U and V moving on with k so that each covers every value.
                    const auto y0 = static_cast<unsigned char>(k), y1 = static_cast<unsigned char>(255 - k);
                    // The casts wrap modulo 256. For u = 10, v = 200 and k = 100 the pair has Y
                    // 100 and 155, U 310 - 256 = 54 and V 300 - 256 = 44. For a fixed k the loops
                    // over u and v still reach each U with each V.
                    const auto cu = static_cast<unsigned char>(u + 3 * k),
                               cv = static_cast<unsigned char>(v + k);
                    unsigned char* group = &row[4 * k];
                    group[layout.y] = y0;
                    group[layout.y + 2] = y1;
                    group[layout.u] = cu;
                    group[layout.v] = cv;
                    for (int i = 0; i < 2; i++)
                    {
                        unsigned char* e = &expected[8 * k + 4 * i];
                        const unsigned char y = i ? y1 : y0;
                        e[0] = UColorSpace::YCbCrtoB(y, cu, cv);
                        e[1] = UColorSpace::YCbCrtoG(y, cu, cv);
                        e[2] = UColorSpace::YCbCrtoR(y, cu, cv);
                        e[3] = static_cast<unsigned char>(k * 7 + i + u);
                    }
                }
                for (size_t s = 0; s < kernels.size(); s++)
                {
                    // The three colour bytes start as a marker that shows where the kernel wrote;
                    // the fourth starts at its expected value, so a kernel that changes it fails
                    // the comparison.
                    for (LONG j = 0; j < width; j++)
                    {
                        std::memset(&out[4 * j], 0xA5, 3);
                        out[4 * j + 3] = expected[4 * j + 3];
                    }
                    // The kernel learns the byte order only from the three start pointers, for
                    // UYVY row + 1, row + 0 and row + 2.
                    const LONG done =
                        kernels[s](&row[layout.y], &row[layout.u], &row[layout.v], out.data(), width);
                    // The kernels leave the caller no more than their last steps.
                    ASSERT_TRUE(done % 2 == 0 && done <= width && done >= width - 40) << done;
                    // Only the pixels the kernel claims are compared. With done = 480 the first
                    // 1920 bytes must match, and pixels 480 to 511 must still start with the
                    // marker.
                    ASSERT_EQ(std::memcmp(out.data(), expected.data(), 4 * static_cast<size_t>(done)), 0)
                        << layout.name << ", set " << mSets[s] << ", U " << u << ", V " << v;
                    for (LONG j = done; j < width; j++)
                        ASSERT_EQ(out[4 * j], 0xA5) << "written past what it reports";
                }
            }
}

// Every red, green and blue, with noise in the ignored fourth byte.
TEST_F(ColorKernels, BgrxToYuvGivesTheFormulasForEveryRgb)
{
    struct SKernels
    {
        void (*y)(const uint32_t*, unsigned char*, LONG);
        void (*cbcr)(const uint32_t*, unsigned char*, unsigned char*, LONG);
        void (*packed)(const unsigned char*, unsigned char*, LONG, int, int, int);
    };
    std::vector<SKernels> kernels;
    for (EInstructionSet set : mSets)
    {
        UColorKernels::Select(set);
        kernels.push_back(
            {UColorKernels::sBgrxToY, UColorKernels::sBgrxToCbCr, UColorKernels::sBgrxToPacked422});
    }
    // Packed 4:2:2 in the three byte orders: Y, U, V positions.
    const int layouts[3][3] = {{0, 1, 3}, {1, 0, 2}, {0, 3, 1}};

    // 256 blues and a few more, so that every set also ends on a partial step.
    const LONG count = 263;
    std::vector<uint32_t> words(count);
    std::vector<unsigned char> ey(count), ecb(count), ecr(count), y(count), cb(count), cr(count);
    std::vector<unsigned char> groups(2 * count), expectedGroups(2 * count);
    for (uint32_t r = 0; r < 256; r++)
        for (uint32_t g = 0; g < 256; g++)
        {
            for (LONG j = 0; j < count; j++)
            {
                // Pixels 256 to 262 repeat blue 0 to 6.
                const uint32_t b = static_cast<uint32_t>(j) & 0xFF;
                // Blue is the lowest byte, then green, red and the noise. Red 1, green 2 and j = 3
                // give noise 31 + 34 + 3 = 68, so the word is 0x44010203.
                words[j] = b | g << 8 | r << 16 | ((r * 31 + g * 17 + static_cast<uint32_t>(j)) & 0xFF) << 24;
                const auto R = static_cast<unsigned char>(r), G = static_cast<unsigned char>(g),
                           B = static_cast<unsigned char>(b);
                ey[j] = UColorSpace::RGBtoY(R, G, B);
                ecb[j] = UColorSpace::RGBtoCb(R, G, B);
                ecr[j] = UColorSpace::RGBtoCr(R, G, B);
            }
            for (size_t s = 0; s < kernels.size(); s++)
            {
                kernels[s].y(words.data(), y.data(), count);
                kernels[s].cbcr(words.data(), cb.data(), cr.data(), count);
                ASSERT_TRUE(y == ey && cb == ecb && cr == ecr)
                    << "set " << mSets[s] << ", red " << r << ", green " << g;
                // One byte order for each red and green, taken in turn: red 1 with green 1 uses
                // entry 2, which is {0, 3, 1}.
                const int* layout = layouts[(r + g) % 3];
                for (LONG k = 0; k < count / 2; k++)
                {
                    unsigned char* e = &expectedGroups[4 * static_cast<size_t>(k)];
                    e[layout[0]] = ey[2 * k];
                    e[layout[0] + 2] = ey[2 * k + 1];
                    // Both pixels of a pair share the chroma of the first one; it is not averaged.
                    e[layout[1]] = ecb[2 * k];
                    e[layout[2]] = ecr[2 * k];
                }
                // The length is in pairs here: 263 / 2 = 131, so the odd last pixel stays out and
                // 524 bytes are compared.
                kernels[s].packed(reinterpret_cast<const unsigned char*>(words.data()), groups.data(),
                                  count / 2, layout[0], layout[1], layout[2]);
                ASSERT_EQ(
                    std::memcmp(groups.data(), expectedGroups.data(), 4 * static_cast<size_t>(count / 2)), 0)
                    << "packed, set " << mSets[s] << ", red " << r << ", green " << g;
            }
        }
}

std::vector<unsigned char> Noise(size_t size, uint32_t seed)
{
    std::vector<unsigned char> bytes(size);
    for (unsigned char& b : bytes)
    {
        // A linear congruential step modulo 2^32; the top byte is used because the low bits of
        // such a sequence repeat after short periods. The same seed gives the same bytes, so a
        // failure can be repeated.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

// Whole frames through the converter, scaled and not, at widths around each set's step and odd ones:
// every set writes the bytes the base set writes, and only those.
TEST_F(ColorKernels, EverySetConvertsFramesLikeTheBaseSet)
{
    const struct
    {
        EColorFormat in, out;
    } pairs[] = {{ColorYuy2, ColorRgb32}, {ColorUyvy, ColorRgb32},  {ColorYvyu, ColorRgb32},
                 {ColorRgb24, ColorYv12}, {ColorRgb32, ColorIyuv},  {ColorRgba32, ColorYv12},
                 {ColorRgb32, ColorYuy2}, {ColorRgba32, ColorUyvy}, {ColorRgb32, ColorYvyu},
                 {ColorYuy2, ColorYuy2},  {ColorUyvy, ColorYuy2},   {ColorYvyu, ColorUyvy},
                 {ColorAyuv, ColorYvyu},  {ColorYv12, ColorYuy2},   {ColorIyuv, ColorUyvy}};
    // The first eight entries keep the frame size, the last four scale it down or up.
    const struct
    {
        unsigned short iw, ih, ow, oh;
    } sizes[] = {{720, 6, 720, 6}, {67, 3, 67, 3},  {66, 2, 66, 2}, {35, 3, 35, 3},
                 {34, 2, 34, 2},   {19, 3, 19, 3},  {9, 2, 9, 2},   {1, 1, 1, 1},
                 {640, 8, 320, 4}, {101, 7, 37, 5}, {33, 4, 66, 8}, {13, 5, 70, 10}};
    for (const auto& p : pairs)
        for (const auto& s : sizes)
        {
            SCOPED_TRACE(testing::Message() << p.in << " " << s.iw << "x" << s.ih << " to " << p.out << " "
                                            << s.ow << "x" << s.oh);
            const std::vector<unsigned char> input =
                Noise(CVideoConverter::GetBufferSize(p.in, s.iw, s.ih), p.in + s.iw);
            // The output starts as noise and not as zeros, so a byte that one set writes and the
            // base set leaves alone shows up in the comparison.
            const std::vector<unsigned char> before =
                Noise(CVideoConverter::GetBufferSize(p.out, s.ow, s.oh), p.out * 3u + s.ow);
            std::vector<unsigned char> expected;
            for (EInstructionSet set : mSets)
            {
                ASSERT_TRUE(UColorKernels::Select(set));
                CVideoConverter converter;
                converter.SetInputFormat(p.in, s.iw, s.ih);
                converter.SetOutputFormat(p.out, s.ow, s.oh);
                std::vector<unsigned char> in = input, out = before;
                ASSERT_TRUE(converter.Convert(in.data(), out.data(), 0.0));
                // The base set comes first in mSets, so expected is filled before another set is
                // compared with it.
                if (set == InstructionSetBase)
                    expected = out;
                else
                    ASSERT_EQ(out, expected) << "set " << set;
            }
        }
}
} // namespace
