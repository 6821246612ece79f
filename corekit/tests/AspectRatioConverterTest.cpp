#include "corekit/AspectRatioConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct SRect
{
    int left, top, width, height;
};

CArea MakeArea(SRect r)
{
    CArea area;
    area.SetLeft(static_cast<unsigned short>(r.left));
    area.SetTop(static_cast<unsigned short>(r.top));
    area.SetWidth(static_cast<unsigned short>(r.width));
    area.SetHeight(static_cast<unsigned short>(r.height));
    return area;
}

void ExpectArea(const CArea& area, SRect r)
{
    EXPECT_EQ(area.GetLeft(), r.left);
    EXPECT_EQ(area.GetTop(), r.top);
    EXPECT_EQ(area.GetWidth(), r.width);
    EXPECT_EQ(area.GetHeight(), r.height);
}

struct SFitCase
{
    const char* name;
    double inputAspect;
    int inputWidth, inputHeight;
    double targetAspect;
    int targetWidth, targetHeight;
    SRect panScanInput;
    SRect letterBoxOutput;
};

const double kWide = 16.0 / 9.0;
const double kStandard = 4.0 / 3.0;
const double kNan = std::numeric_limits<double>::quiet_NaN();

const SFitCase kFitCases[] = {
    {"wide into standard", kWide, 720, 480, kStandard, 640, 480, {90, 0, 540, 480}, {0, 60, 640, 360}},
    {"standard into wide", kStandard, 720, 480, kWide, 856, 480, {0, 60, 720, 360}, {107, 0, 642, 480}},
    {"equal aspects", kWide, 720, 576, kWide, 352, 288, {0, 0, 720, 576}, {0, 0, 352, 288}},
    {"odd input width", 2.0, 721, 480, 1.0, 100, 100, {180, 0, 361, 480}, {0, 25, 100, 50}},
    {"no lines", kWide, 720, 0, kStandard, 640, 0, {90, 0, 540, 0}, {0, 0, 640, 0}},
    // An unknown aspect ratio fits nothing: the whole frames are used.
    {"input aspect 0", 0.0, 720, 480, kStandard, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
    {"target aspect 0", kWide, 720, 480, 0.0, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
    {"negative aspect", -kWide, 720, 480, kStandard, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
    {"aspect not a number", kNan, 720, 480, kStandard, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
};

TEST(AspectRatioConverterTest, PanScanAndLetterBoxRectangles)
{
    for (const SFitCase& c : kFitCases)
    {
        SCOPED_TRACE(c.name);
        CAspectRatioConverter converter;
        converter.SetOriginalRect(c.inputAspect, static_cast<unsigned short>(c.inputWidth),
                                  static_cast<unsigned short>(c.inputHeight));
        converter.SetTargetRect(c.targetAspect, static_cast<unsigned short>(c.targetWidth),
                                static_cast<unsigned short>(c.targetHeight));
        CArea input, output;
        ASSERT_TRUE(converter.GetPanScanInputRect(input));
        ExpectArea(input, c.panScanInput);
        ASSERT_TRUE(converter.GetLetterBoxOutputRect(output));
        ExpectArea(output, c.letterBoxOutput);
    }
}

TEST(AspectRatioConverterTest, ZeroWidthLeavesAreasUntouched)
{
    const SRect marker = {1, 2, 3, 4};
    const int sizes[][2] = {{0, 640}, {720, 0}};
    for (const auto& size : sizes)
    {
        CAspectRatioConverter converter;
        converter.SetOriginalRect(kWide, static_cast<unsigned short>(size[0]), 480);
        converter.SetTargetRect(kStandard, static_cast<unsigned short>(size[1]), 480);
        CArea area = MakeArea(marker), input = MakeArea(marker), output = MakeArea(marker);
        EXPECT_FALSE(converter.GetPanScanInputRect(area));
        EXPECT_FALSE(converter.GetLetterBoxOutputRect(area));
        CArea interest = MakeArea({0, 0, 10, 10});
        EXPECT_FALSE(converter.GetInclusiveIoRect(interest, input, output));
        ExpectArea(area, marker);
        ExpectArea(input, marker);
        ExpectArea(output, marker);
    }
}

struct SInclusiveCase
{
    const char* name;
    double inputAspect;
    int inputWidth, inputHeight;
    double targetAspect;
    int targetWidth, targetHeight;
    SRect interest;
    SRect input;
    SRect output;
};

const SInclusiveCase kInclusiveCases[] = {
    {"whole frame, equal aspects",
     kStandard,
     640,
     480,
     kStandard,
     320,
     240,
     {0, 0, 640, 480},
     {0, 0, 640, 480},
     {0, 0, 320, 240}},
    {"area of the target's shape",
     kStandard,
     640,
     480,
     kStandard,
     320,
     240,
     {100, 100, 160, 120},
     {100, 100, 160, 120},
     {0, 0, 320, 240}},
    {"wide area widened upward, held at the top",
     kStandard,
     640,
     480,
     kStandard,
     320,
     240,
     {600, 10, 40, 10},
     {600, 0, 40, 30},
     {0, 0, 320, 240}},
    {"tall area held at the left",
     kStandard,
     640,
     480,
     kStandard,
     320,
     240,
     {0, 0, 10, 40},
     {0, 0, 53, 40},
     {0, 0, 320, 240}},
    {"area past the right edge",
     kStandard,
     640,
     480,
     kStandard,
     320,
     240,
     {630, 200, 20, 15},
     {620, 200, 20, 15},
     {0, 0, 320, 240}},
    {"whole wide frame into standard boxes the output",
     kWide,
     720,
     480,
     kStandard,
     640,
     480,
     {0, 0, 720, 480},
     {0, 0, 720, 480},
     {0, 60, 640, 360}},
    {"area without height",
     kStandard,
     640,
     480,
     kStandard,
     320,
     240,
     {100, 0, 160, 0},
     {100, 0, 160, 120},
     {0, 0, 320, 240}},
    {"unknown aspect acts as equal",
     0.0,
     640,
     480,
     kStandard,
     320,
     240,
     {100, 100, 160, 120},
     {100, 100, 160, 120},
     {0, 0, 320, 240}},
};

TEST(AspectRatioConverterTest, InclusiveRectangles)
{
    for (const SInclusiveCase& c : kInclusiveCases)
    {
        SCOPED_TRACE(c.name);
        CAspectRatioConverter converter;
        converter.SetOriginalRect(c.inputAspect, static_cast<unsigned short>(c.inputWidth),
                                  static_cast<unsigned short>(c.inputHeight));
        converter.SetTargetRect(c.targetAspect, static_cast<unsigned short>(c.targetWidth),
                                static_cast<unsigned short>(c.targetHeight));
        CArea interest = MakeArea(c.interest), input, output;
        ASSERT_TRUE(converter.GetInclusiveIoRect(interest, input, output));
        ExpectArea(input, c.input);
        ExpectArea(output, c.output);
    }
}

TEST(AspectRatioConverterTest, InclusiveRectanglesNeedInputLines)
{
    CAspectRatioConverter converter;
    converter.SetOriginalRect(kStandard, 640, 0);
    converter.SetTargetRect(kStandard, 320, 240);
    CArea interest = MakeArea({0, 0, 10, 0}), input = MakeArea({1, 2, 3, 4}), output;
    EXPECT_FALSE(converter.GetInclusiveIoRect(interest, input, output));
    ExpectArea(input, {1, 2, 3, 4});
}

TEST(AreaTest, CentresAndCopy)
{
    CArea area = MakeArea({10, 20, 5, 7});
    EXPECT_EQ(area.GetXCenter(), 12);
    EXPECT_EQ(area.GetYCenter(), 23);
    CArea copy;
    copy = area;
    ExpectArea(copy, {10, 20, 5, 7});
}
} // namespace
