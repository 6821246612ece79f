#include "corekit/VideoConverter.h"
#include "corekit/RgbtoYuvVideoScaler.h"
#include "corekit/RgbVideoScaler.h"
#include "corekit/YuvVideoScaler.h"
#include "VideoTestFrames.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace videotest;

namespace
{
void Formats(CVideoConverter& c, EColorFormat in, int iw, int ih, EColorFormat out, int ow, int oh)
{
    c.SetInputFormat(in, static_cast<unsigned short>(iw), static_cast<unsigned short>(ih));
    c.SetOutputFormat(out, static_cast<unsigned short>(ow), static_cast<unsigned short>(oh));
}

TEST(VideoConverter, BridgeOnlyWhenTheColourClassChangesAndThePictureGrows)
{
    const struct
    {
        EColorFormat in;
        int iw, ih;
        EColorFormat out;
        int ow, oh;
        const std::type_info& first;
        const std::type_info* second; // null: no bridge
        int bw = 0, bh = 0;
        ULONG bridgeBytes = 0;
    } cases[] = {
        {ColorRgb24, 320, 240, ColorYuy2, 640, 480, typeid(CRgbtoYuvVideoScaler), &typeid(CYuvVideoScaler),
         320, 240, 153600},
        {ColorRgb24, 640, 480, ColorYuy2, 320, 240, typeid(CRgbtoYuvVideoScaler), nullptr},
        {ColorRgb24, 320, 480, ColorRgb32, 640, 240, typeid(CRgbVideoScaler), nullptr},
        {ColorYuy2, 640, 240, ColorRgb32, 320, 480, typeid(CYuvtoRgbVideoScaler), &typeid(CRgbVideoScaler),
         320, 240, 320 * 240 * 4},
        {ColorYv12, 320, 240, ColorRgb565, 640, 240, typeid(CYuvtoRgb16VideoScaler),
         &typeid(CRgb16VideoScaler), 320, 240, 320 * 240 * 2},
        {ColorRgb555, 100, 50, ColorIyuv, 100, 60, typeid(CRgb16toYuvVideoScaler), &typeid(CYuvVideoScaler),
         100, 50, 7500},
        {ColorRgb565, 100, 60, ColorAyuv, 50, 30, typeid(CRgb16toYuvVideoScaler), nullptr},
        {ColorUyvy, 64, 64, ColorRgb24, 64, 64, typeid(CYuvtoRgbVideoScaler), nullptr},
        {ColorRgb32, 64, 64, ColorRgb555, 64, 64, typeid(CRgbtoRgb16VideoScaler), nullptr},
        {ColorRgb565, 64, 64, ColorRgb32, 128, 128, typeid(CRgb16toRgbVideoScaler), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.in << " " << c.iw << "x" << c.ih << " to " << c.out << " " << c.ow << "x" << c.oh);
        CVideoConverter converter;
        Formats(converter, c.in, c.iw, c.ih, c.out, c.ow, c.oh);
        Frame in = MakeFrame(c.in, c.iw, c.ih, 0), out(converter.GetOutputBufferSize());
        ASSERT_TRUE(converter.Convert(in.data(), out.data(), 0));
        ASSERT_NE(converter.GetFirstScaler(), nullptr);
        const auto* first = converter.GetFirstScaler();
        EXPECT_EQ(typeid(*first), c.first);
        if (!c.second)
        {
            EXPECT_EQ(converter.GetSecondScaler(), nullptr);
            EXPECT_EQ(converter.GetBridgeBuffer(), nullptr);
            continue;
        }
        ASSERT_NE(converter.GetSecondScaler(), nullptr);
        const auto* second = converter.GetSecondScaler();
        EXPECT_EQ(typeid(*second), *c.second);
        EXPECT_EQ(converter.GetBridgeBufferSize(), c.bridgeBytes);
        EXPECT_EQ(converter.GetFirstScaler()->GetTargetWidth(), c.bw);
        EXPECT_EQ(converter.GetFirstScaler()->GetTargetHeight(), c.bh);
        EXPECT_EQ(converter.GetFirstScaler()->GetOutputColor(), c.out);
        EXPECT_EQ(converter.GetSecondScaler()->GetOriginalWidth(), c.bw);
        EXPECT_EQ(converter.GetSecondScaler()->GetInputColor(), c.out);
    }
}

TEST(VideoConverter, BufferSizes)
{
    const struct
    {
        EColorFormat format;
        unsigned short w, h;
        ULONG bytes;
    } cases[] = {{ColorRgb24, 5, 2, 32},  {ColorRgb24, 4, 2, 24}, {ColorRgb24, 2, 2, 16},
                 {ColorYvu9, 8, 8, 72},   {ColorYvu9, 5, 3, 16},  {ColorIyuv, 5, 3, 22},
                 {ColorYv12, 4, 4, 24},   {ColorUyvy, 3, 2, 12},  {ColorRgb555, 3, 3, 18},
                 {ColorRgbx32, 2, 3, 24}, {ColorAyuv, 2, 2, 16},  {ColorLuminance, 3, 3, 9},
                 {ColorY411, 4, 4, 16},   {ColorNone, 4, 4, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(CVideoConverter::GetBufferSize(c.format, c.w, c.h), c.bytes) << c.format;

    CVideoConverter converter;
    converter.SetOutputFormat(ColorRgb24, 5, 2);
    EXPECT_EQ(converter.GetOutputBufferSize(), 32u);
    converter.SetOutputImageWidth(8);
    EXPECT_EQ(converter.GetOutputBufferSize(), 32u); // both image values are needed
    converter.SetOutputImageHeight(3);
    EXPECT_EQ(converter.GetOutputBufferSize(), 72u);
}

TEST(VideoConverter, SettersStoreTheWholeFrameAndResetOnChange)
{
    CVideoConverter converter;
    EXPECT_EQ(converter.GetTargetWidth(), 320);
    EXPECT_EQ(converter.GetOutputHeight(), 240);
    converter.SetInputFormat(ColorRgb32, 8, 6);
    converter.SetInputX(2);
    converter.SetInputWidth(4);
    converter.SetOriginalWidth(8);
    EXPECT_EQ(converter.GetInputX(), 0);
    EXPECT_EQ(converter.GetInputWidth(), 8);
    converter.SetOutputFormat(ColorRgb32, 8, 6);

    Frame in = MakeFrame(ColorRgb32, 8, 6, 1), out = MakeFrame(ColorRgb32, 8, 6, 0);
    converter.Convert(in.data(), out.data(), 0);
    CVideoScaler* kept = converter.GetFirstScaler();
    converter.SetOutputY(0); // no change
    EXPECT_EQ(converter.GetFirstScaler(), kept);
    converter.SetOutputY(2);
    EXPECT_EQ(converter.GetFirstScaler(), nullptr);
    converter.SetOutputHeight(4);

    converter.Convert(in.data(), out.data(), 0);
    converter.SetFlip(false); // deletes the scalers on every call
    EXPECT_EQ(converter.GetFirstScaler(), nullptr);

    // A copy has the settings and none of the scalers.
    converter.Convert(in.data(), out.data(), 0);
    CVideoConverter copy(converter);
    EXPECT_EQ(copy.GetOutputY(), 2);
    EXPECT_EQ(copy.GetInputColor(), ColorRgb32);
    EXPECT_EQ(copy.GetFirstScaler(), nullptr);
    CVideoConverter assigned;
    assigned = converter;
    EXPECT_EQ(assigned.GetOriginalHeight(), 6);
    EXPECT_EQ(assigned.GetFirstScaler(), nullptr);
}

TEST(VideoConverter, BottomUpInputComesOutUpright)
{
    // RGB24 4x4, bottom-up: buffer row r holds picture row 3 - r. Each picture row is one grey value.
    Frame in = MakeFrame(ColorRgb24, 4, 4, 0);
    for (int pictureRow = 0; pictureRow < 4; pictureRow++)
        std::fill_n(&in[(3 - pictureRow) * 12], 12, static_cast<unsigned char>(10 * (pictureRow + 1)));

    CVideoConverter toTopDown;
    Formats(toTopDown, ColorRgb24, 4, 4, ColorRgb32, 4, 4);
    toTopDown.SetInputTopDown(false);
    Frame out = MakeFrame(ColorRgb32, 4, 4, 0);
    ASSERT_TRUE(toTopDown.Convert(in.data(), out.data(), 0));
    EXPECT_TRUE(toTopDown.GetFlip());
    for (int row = 0; row < 4; row++)
        EXPECT_EQ(out[row * 16], 10 * (row + 1)) << row;

    // Bottom-up RGB into top-down YUV.
    CVideoConverter toYuv;
    Formats(toYuv, ColorRgb24, 4, 4, ColorYuy2, 4, 4);
    toYuv.SetInputTopDown(false);
    Frame yuy2 = MakeFrame(ColorYuy2, 4, 4, 0);
    ASSERT_TRUE(toYuv.Convert(in.data(), yuy2.data(), 0));
    for (int row = 0; row < 4; row++)
    {
        const unsigned char grey = static_cast<unsigned char>(10 * (row + 1));
        EXPECT_EQ(yuy2[YuvOffset(ColorYuy2, 4, 4, 3, row, 0)], UColorSpace::RGBtoY(grey, grey, grey)) << row;
    }

    // Top-down YUV into a bottom-up RGB frame: the picture's top lands on the buffer's last line.
    Frame yuv = MakeFrame(ColorYuy2, 4, 4, 128);
    for (int row = 0; row < 4; row++)
        for (int x = 0; x < 4; x++)
            yuv[YuvOffset(ColorYuy2, 4, 4, x, row, 0)] = static_cast<unsigned char>(20 + 40 * row);
    CVideoConverter toBottomUp;
    Formats(toBottomUp, ColorYuy2, 4, 4, ColorRgb24, 4, 4);
    toBottomUp.SetOutputTopDown(false);
    Frame rgb = MakeFrame(ColorRgb24, 4, 4, 0);
    ASSERT_TRUE(toBottomUp.Convert(yuv.data(), rgb.data(), 0));
    for (int row = 0; row < 4; row++)
        EXPECT_EQ(rgb[(3 - row) * 12], UColorSpace::GreytoColor(static_cast<unsigned char>(20 + 40 * row)))
            << row;
}

TEST(VideoConverter, ManyFramesThroughOneBridgeBuffer)
{
    CVideoConverter converter;
    Formats(converter, ColorRgb24, 32, 24, ColorYuy2, 64, 48);
    Frame out(converter.GetOutputBufferSize());
    Frame in = Noise(CVideoConverter::GetBufferSize(ColorRgb24, 32, 24), 12);
    ASSERT_TRUE(converter.Convert(in.data(), out.data(), 0));
    unsigned char* bridge = converter.GetBridgeBuffer();
    ASSERT_NE(bridge, nullptr);
    for (int i = 0; i < 5; i++)
    {
        ASSERT_TRUE(converter.Convert(in.data(), out.data(), i));
        EXPECT_EQ(converter.GetBridgeBuffer(), bridge);
    }
    converter.SetInputFormat(ColorRgb24, 16, 12);
    EXPECT_EQ(converter.GetBridgeBuffer(), nullptr);
    ASSERT_TRUE(converter.Convert(in.data(), out.data(), 0));
    EXPECT_EQ(converter.GetBridgeBufferSize(), 16u * 12 * 2);
}

// A converter whose scalers cannot be built.
class CNoScalerConverter : public CVideoConverter
{
public:
    void Initialize() override {}
};

TEST(VideoConverter, ReportsAFrameItCouldNotConvert)
{
    CNoScalerConverter converter;
    Formats(converter, ColorRgb32, 4, 4, ColorRgb32, 4, 4);
    Frame in = MakeFrame(ColorRgb32, 4, 4, 1), out = MakeFrame(ColorRgb32, 4, 4, 0xAA);
    EXPECT_FALSE(converter.Convert(in.data(), out.data(), 0));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned char b) { return b == 0xAA; }));
}

TEST(VideoConverter, RowCopyInsideAWiderTargetStopsAtTheRectangle)
{
    CVideoConverter converter;
    Formats(converter, ColorRgb24, 5, 2, ColorRgb24, 8, 2);
    converter.SetOutputWidth(5);
    Frame in = MakeFrame(ColorRgb24, 5, 2, 0x11);
    in[15] = in[31] = 0xEE; // line padding
    Frame out = MakeFrame(ColorRgb24, 8, 2, 0xAA);
    ASSERT_TRUE(converter.Convert(in.data(), out.data(), 0));
    for (int row = 0; row < 2; row++)
    {
        EXPECT_TRUE(
            std::all_of(&out[row * 24], &out[row * 24 + 15], [](unsigned char b) { return b == 0x11; }));
        EXPECT_TRUE(
            std::all_of(&out[row * 24 + 15], &out[row * 24 + 24], [](unsigned char b) { return b == 0; }));
    }
}

TEST(VideoConverter, RectanglesOutsideTheirFramesDrawOnlyBorders)
{
    const struct
    {
        int ix, iy, iw, ih, ox, oy, ow, oh;
    } cases[] = {{0, 0, 8, 6, 2, 0, 8, 6},
                 {0, 0, 8, 6, 0, 3, 8, 6},
                 {4, 0, 8, 6, 0, 0, 8, 6},
                 {0, 2, 8, 5, 0, 0, 8, 6}};
    for (const auto& c : cases)
    {
        CVideoConverter converter;
        Formats(converter, ColorRgb24, 8, 6, ColorRgb24, 8, 6);
        converter.SetInputX(static_cast<unsigned short>(c.ix));
        converter.SetInputY(static_cast<unsigned short>(c.iy));
        converter.SetInputWidth(static_cast<unsigned short>(c.iw));
        converter.SetInputHeight(static_cast<unsigned short>(c.ih));
        converter.SetOutputX(static_cast<unsigned short>(c.ox));
        converter.SetOutputY(static_cast<unsigned short>(c.oy));
        converter.SetOutputWidth(static_cast<unsigned short>(c.ow));
        converter.SetOutputHeight(static_cast<unsigned short>(c.oh));
        Frame in = MakeFrame(ColorRgb24, 8, 6, 0x11), out = MakeFrame(ColorRgb24, 8, 6, 0xAA);
        ASSERT_TRUE(converter.Convert(in.data(), out.data(), 0));
        EXPECT_EQ(std::count(out.begin(), out.end(), 0x11), 0);
    }
}

// Kept scalers must give every byte that freshly built ones give, borders included, whatever the
// output buffer held before.
TEST(VideoConverter, KeptScalersConvertLikeFreshOnes)
{
    const struct
    {
        EColorFormat in;
        int iw, ih;
        EColorFormat out;
        int ow, oh;
        int ox, oy, rw, rh;
        bool inTopDown;
    } cases[] = {
        {ColorYuy2, 72, 58, ColorRgb32, 72, 58, 0, 0, 72, 58, true},
        {ColorRgb24, 64, 36, ColorRgb24, 64, 48, 0, 6, 64, 36, false},
        {ColorRgb32, 32, 24, ColorYuy2, 64, 48, 4, 2, 56, 44, false},
        {ColorYv12, 48, 32, ColorIyuv, 40, 30, 2, 3, 36, 24, true},
        {ColorUyvy, 36, 24, ColorRgb565, 35, 23, 0, 0, 35, 23, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in << " to " << c.out);
        auto configure = [&](CVideoConverter& v)
        {
            Formats(v, c.in, c.iw, c.ih, c.out, c.ow, c.oh);
            v.SetOutputX(static_cast<unsigned short>(c.ox));
            v.SetOutputY(static_cast<unsigned short>(c.oy));
            v.SetOutputWidth(static_cast<unsigned short>(c.rw));
            v.SetOutputHeight(static_cast<unsigned short>(c.rh));
            v.SetInputTopDown(c.inTopDown);
        };
        CVideoConverter kept;
        configure(kept);
        const size_t inSize = CVideoConverter::GetBufferSize(c.in, c.iw, c.ih);
        Frame out = Noise(kept.GetOutputBufferSize(), 13);
        for (unsigned frame = 0; frame < 3; frame++)
        {
            Frame in = Noise(inSize, 20 + frame);
            Frame scribble = Noise(out.size(), 30 + frame);
            out = scribble;
            ASSERT_TRUE(kept.Convert(in.data(), out.data(), 0));

            CVideoConverter fresh;
            configure(fresh);
            Frame expected = scribble;
            ASSERT_TRUE(fresh.Convert(in.data(), expected.data(), 0));
            ASSERT_EQ(out, expected) << "frame " << frame;
        }
        // A changed setting reaches the kept scalers.
        kept.SetOutputY(static_cast<unsigned short>(c.oy + 2));
        Frame in = Noise(inSize, 40);
        Frame a = Noise(out.size(), 41), b = a;
        ASSERT_TRUE(kept.Convert(in.data(), a.data(), 0));
        CVideoConverter fresh;
        configure(fresh);
        fresh.SetOutputY(static_cast<unsigned short>(c.oy + 2));
        ASSERT_TRUE(fresh.Convert(in.data(), b.data(), 0));
        EXPECT_EQ(a, b);
    }
}

// Every pair of formats at a few sizes, odd ones among them, with exactly sized buffers: the sanitizer
// catches any access outside them; the input must come through untouched.
TEST(VideoConverter, EveryFormatPairStaysInsideItsBuffers)
{
    const EColorFormat formats[] = {ColorRgb555, ColorRgb565, ColorRgb24,    ColorRgbx32, ColorXbgr32,
                                    ColorRgba32, ColorRgb32,  ColorAyuv,     ColorUyvy,   ColorY411,
                                    ColorY211,   ColorYuy2,   ColorYvyu,     ColorIf09,   ColorIyuv,
                                    ColorYv12,   ColorYvu9,   ColorLuminance};
    const struct
    {
        int iw, ih, ow, oh;
    } sizes[] = {{16, 12, 16, 12}, {9, 3, 9, 3}, {7, 5, 13, 9}, {13, 9, 5, 3},
                 {1, 1, 3, 2},     {6, 4, 2, 1}, {3, 7, 8, 2}};
    int converted = 0;
    for (EColorFormat in : formats)
        for (EColorFormat out : formats)
            for (const auto& s : sizes)
                for (int flip = 0; flip < 2; flip++)
                {
                    SCOPED_TRACE(testing::Message() << in << " " << s.iw << "x" << s.ih << " to " << out
                                                    << " " << s.ow << "x" << s.oh << " flip " << flip);
                    CVideoConverter converter;
                    Formats(converter, in, s.iw, s.ih, out, s.ow, s.oh);
                    converter.SetInputTopDown(flip == 0);
                    const Frame original = Noise(CVideoConverter::GetBufferSize(in, s.iw, s.ih), in + out);
                    Frame input = original;
                    Frame output(converter.GetOutputBufferSize(), 0xAA);
                    ASSERT_TRUE(converter.Convert(input.data(), output.data(), 0));
                    ASSERT_EQ(input, original);
                    converted++;
                }
    EXPECT_EQ(converted, 18 * 18 * 7 * 2);
}
} // namespace
