#include "corekit/AutoVideoConverter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const double kWide = 16.0 / 9.0;
const double kStandard = 4.0 / 3.0;

struct SRect
{
    int x, y, width, height;
};

struct SCase
{
    const char* name;
    LONG scaling;
    double inputAspect;
    int inputWidth, inputHeight;
    double outputAspect;
    int targetWidth, targetHeight;
    SRect input;
    SRect output;
};

const SCase kCases[] = {
    {"letter box, wide into standard",
     2,
     kWide,
     720,
     480,
     kStandard,
     640,
     480,
     {0, 0, 720, 480},
     {0, 60, 640, 360}},
    {"pan and scan, wide into standard",
     1,
     kWide,
     720,
     480,
     kStandard,
     640,
     480,
     {90, 0, 540, 480},
     {0, 0, 640, 480}},
    {"letter box, standard into wide",
     2,
     kStandard,
     720,
     480,
     kWide,
     856,
     480,
     {0, 0, 720, 480},
     {107, 0, 642, 480}},
    {"scale to fit", 0, kWide, 720, 480, kStandard, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
    {"equal aspects, pan and scan", 1, kWide, 720, 480, kWide, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
    {"equal aspects, letter box", 2, kWide, 720, 480, kWide, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
    {"other values act as letter box",
     7,
     kWide,
     720,
     480,
     kStandard,
     640,
     480,
     {0, 0, 720, 480},
     {0, 60, 640, 360}},
    {"pan and scan without a target", 1, kWide, 720, 480, kStandard, 0, 480, {0, 0, 0, 0}, {0, 0, 0, 480}},
    {"letter box without an input", 2, kWide, 0, 480, kStandard, 640, 480, {0, 0, 0, 480}, {0, 0, 0, 0}},
    {"unknown input aspect", 2, 0.0, 720, 480, kStandard, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
    {"unknown output aspect", 1, kWide, 720, 480, 0.0, 640, 480, {0, 0, 720, 480}, {0, 0, 640, 480}},
};

TEST(AutoVideoConverterTest, RectanglesOfEachMode)
{
    for (const SCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        CAutoVideoConverter converter;
        converter.SetVideoScaling(static_cast<TVideoScaling>(c.scaling));
        converter.SetInputAspectRatio(c.inputAspect);
        converter.SetOutputAspectRatio(c.outputAspect);
        converter.SetInputFormat(ColorRgb32, static_cast<unsigned short>(c.inputWidth),
                                 static_cast<unsigned short>(c.inputHeight));
        converter.SetOutputFormat(ColorRgb32, static_cast<unsigned short>(c.targetWidth),
                                  static_cast<unsigned short>(c.targetHeight));
        converter.ScaleToOutput();
        EXPECT_EQ(converter.GetInputX(), c.input.x);
        EXPECT_EQ(converter.GetInputY(), c.input.y);
        EXPECT_EQ(converter.GetInputWidth(), c.input.width);
        EXPECT_EQ(converter.GetInputHeight(), c.input.height);
        EXPECT_EQ(converter.GetOutputX(), c.output.x);
        EXPECT_EQ(converter.GetOutputY(), c.output.y);
        EXPECT_EQ(converter.GetOutputWidth(), c.output.width);
        EXPECT_EQ(converter.GetOutputHeight(), c.output.height);
    }
}

TEST(AutoVideoConverterTest, Defaults)
{
    CAutoVideoConverter converter;
    EXPECT_EQ(converter.GetVideoScaling(), VideoScalingLetterBox);
    EXPECT_EQ(converter.GetInputAspectRatio(), 4.0 / 3.0);
    EXPECT_EQ(converter.GetOutputAspectRatio(), 4.0 / 3.0);
}

// Frames without lines or columns and unknown aspect ratios: every fitting mode converts them without
// touching a byte outside exact-size buffers.
TEST(AutoVideoConverterTest, DegenerateFramesConvertSafely)
{
    struct SDegenerate
    {
        int inputWidth, inputHeight, targetWidth, targetHeight;
        double inputAspect, outputAspect;
    } cases[] = {
        {64, 0, 64, 48, kWide, kStandard}, {0, 36, 64, 48, kWide, kStandard},
        {64, 36, 0, 48, kWide, kStandard}, {64, 36, 64, 0, kWide, kStandard},
        {64, 36, 64, 48, 0.0, kStandard},  {64, 36, 64, 48, kWide, 0.0},
    };
    const EColorFormat formats[] = {ColorRgb24, ColorYuy2, ColorYv12};
    for (const SDegenerate& c : cases)
        for (LONG scaling : {0, 1, 2})
            for (EColorFormat in : formats)
                for (EColorFormat out : formats)
                {
                    SCOPED_TRACE(testing::Message()
                                 << c.inputWidth << "x" << c.inputHeight << " to " << c.targetWidth << "x"
                                 << c.targetHeight << ", mode " << scaling << ", " << in << " to " << out);
                    CAutoVideoConverter converter;
                    converter.SetVideoScaling(static_cast<TVideoScaling>(scaling));
                    converter.SetInputAspectRatio(c.inputAspect);
                    converter.SetOutputAspectRatio(c.outputAspect);
                    converter.SetInputFormat(in, static_cast<unsigned short>(c.inputWidth),
                                             static_cast<unsigned short>(c.inputHeight));
                    converter.SetOutputFormat(out, static_cast<unsigned short>(c.targetWidth),
                                              static_cast<unsigned short>(c.targetHeight));
                    std::vector<unsigned char> input(
                        CVideoConverter::GetBufferSize(in, static_cast<unsigned short>(c.inputWidth),
                                                       static_cast<unsigned short>(c.inputHeight)));
                    std::vector<unsigned char> output(converter.GetOutputBufferSize());
                    converter.Convert(input.empty() ? nullptr : input.data(),
                                      output.empty() ? nullptr : output.data(), 0.0);
                    EXPECT_LE(converter.GetOutputY() + converter.GetOutputHeight(), c.targetHeight);
                    EXPECT_LE(converter.GetInputX() + converter.GetInputWidth(), c.inputWidth);
                }
}

// Every pair of formats, fitted both ways at odd sizes: the rectangles stay inside the frames and the
// scalers stay inside exact-size buffers.
TEST(AutoVideoConverterTest, FittedRectanglesSuitEveryFormatPair)
{
    const EColorFormat formats[] = {ColorRgb555, ColorRgb565, ColorRgb24,    ColorRgbx32, ColorXbgr32,
                                    ColorRgba32, ColorRgb32,  ColorAyuv,     ColorUyvy,   ColorY411,
                                    ColorY211,   ColorYuy2,   ColorYvyu,     ColorIf09,   ColorIyuv,
                                    ColorYv12,   ColorYvu9,   ColorLuminance};
    const double aspects[][2] = {{kWide, kStandard}, {kStandard, kWide}};
    for (EColorFormat in : formats)
        for (EColorFormat out : formats)
            for (LONG scaling : {1, 2})
                for (const auto& aspect : aspects)
                {
                    SCOPED_TRACE(testing::Message()
                                 << in << " to " << out << ", mode " << scaling << ", aspect " << aspect[0]);
                    CAutoVideoConverter converter;
                    converter.SetVideoScaling(static_cast<TVideoScaling>(scaling));
                    converter.SetInputAspectRatio(aspect[0]);
                    converter.SetOutputAspectRatio(aspect[1]);
                    converter.SetInputFormat(in, 37, 23);
                    converter.SetOutputFormat(out, 45, 31);
                    std::vector<unsigned char> input(CVideoConverter::GetBufferSize(in, 37, 23), 0x80);
                    std::vector<unsigned char> output(converter.GetOutputBufferSize());
                    EXPECT_TRUE(converter.Convert(input.data(), output.data(), 0.0));
                    EXPECT_LE(converter.GetInputX() + converter.GetInputWidth(), 37);
                    EXPECT_LE(converter.GetInputY() + converter.GetInputHeight(), 23);
                    EXPECT_LE(converter.GetOutputX() + converter.GetOutputWidth(), 45);
                    EXPECT_LE(converter.GetOutputY() + converter.GetOutputHeight(), 31);
                }
}

// An RGB32 frame of one grey value, 16:9, into a 4:3 RGB32 frame.
class CFittedFrame : public ::testing::Test
{
protected:
    static const int kInputWidth = 64, kInputHeight = 36, kTargetWidth = 64, kTargetHeight = 48;

    void SetUp() override
    {
        mConverter.SetInputAspectRatio(kWide);
        mConverter.SetOutputAspectRatio(kStandard);
        mConverter.SetInputFormat(ColorRgb32, kInputWidth, kInputHeight);
        mConverter.SetOutputFormat(ColorRgb32, kTargetWidth, kTargetHeight);
    }

    // Converts the grey frame into an output full of 0x5A and gives the blue byte of each row's pixels.
    std::vector<std::vector<int>> Convert()
    {
        std::vector<unsigned char> input(kInputWidth * kInputHeight * 4, 200);
        std::vector<unsigned char> output(kTargetWidth * kTargetHeight * 4, 0x5A);
        EXPECT_TRUE(mConverter.Convert(input.data(), output.data(), 0.0));
        std::vector<std::vector<int>> rows(kTargetHeight, std::vector<int>(kTargetWidth));
        for (int y = 0; y < kTargetHeight; ++y)
            for (int x = 0; x < kTargetWidth; ++x)
                rows[y][x] = output[(y * kTargetWidth + x) * 4];
        return rows;
    }

    static bool RowIs(const std::vector<int>& row, int value)
    {
        for (int v : row)
            if (v != value)
                return false;
        return true;
    }

    CAutoVideoConverter mConverter;
};

TEST_F(CFittedFrame, LetterBoxBlacksTheBandsAboveAndBelow)
{
    // 48 / (16/9 / 4/3) = 36 lines of picture from line 6.
    const auto rows = Convert();
    for (int y = 0; y < kTargetHeight; ++y)
        EXPECT_TRUE(RowIs(rows[y], y >= 6 && y < 42 ? 200 : 0)) << "row " << y;
}

TEST_F(CFittedFrame, ChangingTheModeRefitsTheNextFrame)
{
    Convert();
    ASSERT_NE(mConverter.GetFirstScaler(), nullptr);
    // The same values change nothing and keep the scalers.
    mConverter.SetVideoScaling(VideoScalingLetterBox);
    mConverter.SetInputAspectRatio(kWide);
    mConverter.SetOutputAspectRatio(kStandard);
    EXPECT_NE(mConverter.GetFirstScaler(), nullptr);

    mConverter.SetVideoScaling(VideoScalingPanScan);
    EXPECT_EQ(mConverter.GetFirstScaler(), nullptr);
    for (const auto& row : Convert())
        EXPECT_TRUE(RowIs(row, 200));
    EXPECT_EQ(mConverter.GetInputX(), 8); // R(0.25 x 32)
    EXPECT_EQ(mConverter.GetInputWidth(), 48);

    // Equal aspects fill the frame whatever the mode.
    mConverter.SetVideoScaling(VideoScalingLetterBox);
    mConverter.SetOutputAspectRatio(kWide);
    EXPECT_EQ(mConverter.GetFirstScaler(), nullptr);
    for (const auto& row : Convert())
        EXPECT_TRUE(RowIs(row, 200));
}

TEST_F(CFittedFrame, ANewFrameSizeIsFittedAgain)
{
    Convert();
    // A 4:3 picture into the 4:3 frame, still marked 16:9: letter-boxed the same way at the new size.
    mConverter.SetInputFormat(ColorRgb32, 32, 24);
    std::vector<unsigned char> input(32 * 24 * 4, 100);
    std::vector<unsigned char> output(kTargetWidth * kTargetHeight * 4, 0x5A);
    ASSERT_TRUE(mConverter.Convert(input.data(), output.data(), 0.0));
    EXPECT_EQ(mConverter.GetInputWidth(), 32);
    EXPECT_EQ(mConverter.GetInputHeight(), 24);
    EXPECT_EQ(mConverter.GetOutputY(), 6);
    EXPECT_EQ(mConverter.GetOutputHeight(), 36);
    EXPECT_EQ(output[(5 * kTargetWidth) * 4], 0);
    EXPECT_EQ(output[(6 * kTargetWidth) * 4], 100);
}

TEST(AutoVideoConverterCopyTest, CopyKeepsTheFittingSettings)
{
    CAutoVideoConverter converter;
    converter.SetVideoScaling(VideoScalingPanScan);
    converter.SetInputAspectRatio(kWide);
    converter.SetOutputAspectRatio(2.0);
    CAutoVideoConverter copy(converter);
    EXPECT_EQ(copy.GetVideoScaling(), VideoScalingPanScan);
    EXPECT_EQ(copy.GetInputAspectRatio(), kWide);
    EXPECT_EQ(copy.GetOutputAspectRatio(), 2.0);
}
} // namespace
