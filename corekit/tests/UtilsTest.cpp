#include "corekit/AudioBlockCalculator.h"
#include "corekit/KeyUtils.h"
#include "corekit/MathUtils.h"
#include "corekit/MemoryUtils.h"
#include "corekit/StringUtils.h"
#include "corekit/TimecodeUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(TimecodeUtils, FormatsHoursMinutesSecondsAndFrames)
{
    struct Case
    {
        double seconds;
        const char* full;
        const char* shortForm;
    } cases[] = {
        {3723.5, "01:02:03.15", "01:02:03"},   {0, "00:00:00.00", "00:00:00"},
        {36000, "10:00:00.00", "10:00:00"},    {59.99, "00:00:59.29", "00:00:59"},
        {360000, "100:00:00.00", "100:00:00"}, {61.0 + 29.0 / 30.0 + 0.001, "00:01:01.29", "00:01:01"},
    };
    for (const Case& c : cases)
    {
        char out[64];
        UTimecodeUtils::Format(c.seconds, out);
        EXPECT_STREQ(out, c.full) << c.seconds;
        UTimecodeUtils::FormatShort(c.seconds, out);
        EXPECT_STREQ(out, c.shortForm) << c.seconds;
    }
    char out[64];
    UTimecodeUtils::FormatTimecode(1, 2, 3, 4, false, out);
    EXPECT_STREQ(out, "01:02:03,04");
    UTimecodeUtils::FormatTimecode(1, 2, 3, 4, true, out);
    EXPECT_STREQ(out, "01:02:03.04");
    UTimecodeUtils::FormatTimecode(12, 34, 56, out);
    EXPECT_STREQ(out, "12:34:56");
}

TEST(StringUtils, NullCompareInsertAndRemove)
{
    EXPECT_EQ(UStringUtils::strcmp(nullptr, "a"), -1);
    EXPECT_EQ(UStringUtils::strcmp("a", nullptr), -1);
    EXPECT_EQ(UStringUtils::strcmp("a", "a"), 0);
    EXPECT_GT(UStringUtils::strcmp("b", "a"), 0);

    char s[16] = "abc";
    UStringUtils::InsertAt(s, 1, 'x');
    EXPECT_STREQ(s, "axbc");
    char t[16] = "abc";
    UStringUtils::InsertAt(t, 3, 'x');
    EXPECT_STREQ(t, "abcx");
    char u[16] = "a,b,,c";
    UStringUtils::RemoveChar(u, ',');
    EXPECT_STREQ(u, "abc");

    unsigned char pascal[8];
    UStringUtils::CtoPascal(pascal, "abc");
    EXPECT_EQ(pascal[0], 3);
    EXPECT_STREQ(reinterpret_cast<char*>(pascal + 1), "abc");
}

TEST(MathUtils, RoundAddsAHalfAndDropsTheFraction)
{
    struct Case
    {
        double x;
        LONG rounded;
    } cases[] = {{0.49999, 0}, {1.5, 2}, {2.5, 3}, {-2.5, -2}, {-2.7, -2}, {1e9 + 0.6, 1000000001}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(UMathUtils::Round(c.x), c.rounded) << c.x;
        EXPECT_EQ(UMathUtils::Round64(c.x), c.rounded) << c.x;
    }
    EXPECT_EQ(UMathUtils::Round64(1e12 + 0.5), 1000000000001LL);
}

TEST(MemoryUtils, FixedCopiesAndFastCopyMoveExactlyTheirBytes)
{
    std::vector<unsigned char> src(3000), dst(3002, 0xEE);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>(i * 31 + 7);

    EXPECT_EQ(UMemoryUtils::memcpy1024(dst.data(), src.data()), dst.data());
    EXPECT_TRUE(std::equal(src.begin(), src.begin() + 1024, dst.begin()));
    EXPECT_EQ(dst[1024], 0xEE);

    std::fill(dst.begin(), dst.end(), 0xEE);
    UMemoryUtils::fastmemcpy(dst.data(), src.data(), 2500);
    EXPECT_TRUE(std::equal(src.begin(), src.begin() + 2500, dst.begin()));
    EXPECT_EQ(dst[2500], 0xEE);

    std::fill(dst.begin(), dst.end(), 0xEE);
    UMemoryUtils::memcpy16(dst.data(), src.data());
    EXPECT_TRUE(std::equal(src.begin(), src.begin() + 16, dst.begin()));
    EXPECT_EQ(dst[16], 0xEE);
}

TEST(AudioBlockCalculator, SampleCountOfADuration)
{
    CAudioBlockCalculator calc;
    calc.Calculate(9);
    EXPECT_EQ(calc.GetSampleCount(), 44100);
    EXPECT_EQ(calc.GetTag(), 9);
    calc.SetFormat(22050, 1);
    calc.SetDuration(0.33);
    calc.Calculate(1);
    EXPECT_EQ(calc.GetSampleCount(), 7276); // 7276.5, fraction dropped
    calc.Reset();
    EXPECT_EQ(calc.GetTag(), 0);
}

TEST(KeyUtils, WithoutADisplayNoModifierIsDown)
{
    unsetenv("DISPLAY");
    EXPECT_FALSE(UKeyUtils::IsControlDown());
    EXPECT_FALSE(UKeyUtils::IsShiftDown());
    EXPECT_FALSE(UKeyUtils::IsAltDown());
}
