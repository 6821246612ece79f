/*
 * Checks the video scalers against a nearest-neighbour rule: an output sample takes the input
 * sample at output index x input size / output size, rounded down. A test builds an input frame,
 * sets formats and sizes through Configure, runs the scaler through ScaleOnce and compares output
 * bytes. The first tests pin down single behaviours on small or sampled frames; the last ones
 * compute the expected frame with Reference, which applies the rule sample by sample, and compare
 * whole buffers. Output frames are filled beforehand, so a stray write can show up as well as a
 * wrong value.
 */
#include "corekit/RgbtoYuvVideoScaler.h"
#include "corekit/RgbVideoScaler.h"
#include "corekit/YuvVideoScaler.h"
#include "VideoTestFrames.h"

#include <gtest/gtest.h>

#include <memory>

using namespace videotest;

namespace
{
// Input frame iw x ih in one format onto the whole of an ow x oh frame in another.
void Configure(CVideoScaler& s, EColorFormat in, int iw, int ih, EColorFormat out, int ow, int oh)
{
    // Sets the size of the whole output frame. A test that wants a narrower picture calls
    // SetOutputX or SetOutputWidth afterwards, and the columns outside it become border bands.
    s.SetOriginalWidth(static_cast<unsigned short>(iw));
    s.SetOriginalHeight(static_cast<unsigned short>(ih));
    s.SetInputColor(in);
    s.SetTargetWidth(static_cast<unsigned short>(ow));
    s.SetTargetHeight(static_cast<unsigned short>(oh));
    s.SetOutputColor(out);
}

void ScaleOnce(CVideoScaler& s, Frame& in, Frame& out)
{
    s.SetInputData(in.data());
    s.SetOutputData(out.data());
    s.Scale();
}

TEST(ScalerFamily, RgbHalvesByTakingEveryOtherPixelAndKeepsOtherBytes)
{
    Frame in = Noise(CVideoConverter::GetBufferSize(ColorRgb24, 640, 480), 3);
    Frame out = MakeFrame(ColorRgb32, 320, 240, 0x77);
    CRgbVideoScaler s;
    Configure(s, ColorRgb24, 640, 480, ColorRgb32, 320, 240);
    ScaleOnce(s, in, out);
    for (int y : {0, 1, 100, 239})
        for (int x : {0, 1, 150, 319})
        {
            const unsigned char* o = &out[(static_cast<size_t>(y) * 320 + x) * 4];
            // The source pixel is (2x, 2y) in rows of 640 x 3 = 1920 bytes. For x 150, y 100 it
            // starts at 200 x 1920 + 300 x 3 = 384900, and the output pixel at (100 x 320 + 150) x
            // 4 = 128600.
            const unsigned char* i = &in[static_cast<size_t>(2 * y) * 1920 + 2 * x * 3];
            EXPECT_EQ(0, memcmp(o, i, 3)) << x << "," << y;
            EXPECT_EQ(o[3], 0x77);
        }
}

TEST(ScalerFamily, SixteenBitWords)
{
    // Green has six bits in 565 and five in 555. Going up, 31 becomes 62, so 0x03E0 turns into
    // 0x07C0 and white 0x7FFF into 0xFFDF, with the lowest green bit left at 0; going down, that
    // bit is dropped. Between equal formats the word passes unchanged, so even the top bit of
    // 0x8001, which holds no 555 colour, survives.
    const struct
    {
        EColorFormat in, out;
        unsigned short value, expected;
    } cases[] = {
        {ColorRgb565, ColorRgb555, 0xF800, 0x7C00}, {ColorRgb555, ColorRgb565, 0x03E0, 0x07C0},
        {ColorRgb555, ColorRgb565, 0x7FFF, 0xFFDF}, {ColorRgb565, ColorRgb555, 0xFFFF, 0x7FFF},
        {ColorRgb565, ColorRgb565, 0x1234, 0x1234}, {ColorRgb555, ColorRgb555, 0x8001, 0x8001},
    };
    for (const auto& c : cases)
    {
        // 2 wide into 4 wide, so that the word path runs, not the row copy.
        Frame in(4 * 1), out(8, 0);
        SetWord(in, 0, c.value);
        SetWord(in, 2, c.value);
        CRgb16VideoScaler s;
        Configure(s, c.in, 2, 1, c.out, 4, 1);
        ScaleOnce(s, in, out);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(Word(out, 2 * i), c.expected) << std::hex << c.value;
    }

    // To and from 3- and 4-byte RGB.
    Frame in16(2);
    SetWord(in16, 0, 0xF81F); // 565 magenta
    Frame rgb(4, 0);
    CRgb16toRgbVideoScaler toRgb;
    Configure(toRgb, ColorRgb565, 1, 1, ColorRgb24, 1, 1);
    ScaleOnce(toRgb, in16, rgb);
    // Red and blue are both 31 in five bits, and widening only shifts them up by three: 31 x 8 =
    // 248, not 255.
    EXPECT_EQ(rgb[0], 248);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[2], 248);

    // The bytes lie in memory as blue, green, red and a fourth one, hence the reversed order 255,
    // 200, 10 in the check.
    Frame px = {10, 200, 255, 0};
    Frame w16(2);
    CRgbtoRgb16VideoScaler to16;
    Configure(to16, ColorRgb32, 1, 1, ColorRgb555, 1, 1);
    ScaleOnce(to16, px, w16);
    EXPECT_EQ(Word(w16, 0), UColorSpace::MakeRgb555(255, 200, 10));
}

TEST(ScalerFamily, Yuy2ToYv12TakesChromaFromEvenRows)
{
    const int w = 8, h = 6;
    Frame in = Noise(CVideoConverter::GetBufferSize(ColorYuy2, w, h), 4);
    Frame out = MakeFrame(ColorYv12, w, h, 0);
    CYuvVideoScaler s;
    Configure(s, ColorYuy2, w, h, ColorYv12, w, h);
    ScaleOnce(s, in, out);
    // YV12 keeps one chroma row for two luma rows. The scaler takes the upper input row and does
    // not average, so output rows 2 and 3 both carry the chroma of input row 2.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            EXPECT_EQ(out[YuvOffset(ColorYv12, w, h, x, y, 0)], in[YuvOffset(ColorYuy2, w, h, x, y, 0)]);
            for (int c : {1, 2})
                EXPECT_EQ(out[YuvOffset(ColorYv12, w, h, x, y, c)],
                          in[YuvOffset(ColorYuy2, w, h, x, (y / 2) * 2, c)]);
        }
}

TEST(ScalerFamily, RgbToYuy2ChromaFromThePixelAtItsOwnPosition)
{
    Frame in = Noise(CVideoConverter::GetBufferSize(ColorRgb24, 6, 1), 5);
    Frame out = MakeFrame(ColorYuy2, 6, 1, 0);
    CRgbtoYuvVideoScaler s;
    Configure(s, ColorRgb24, 6, 1, ColorYuy2, 6, 1);
    ScaleOnce(s, in, out);
    // A YUY2 group of four bytes holds two pixels as Y, Cb, Y, Cr. Chroma comes from the left
    // pixel p alone, and the right pixel q gives only its Y. For j = 1 these are input pixels 2
    // and 3 and output bytes 4 to 7.
    for (int j = 0; j < 3; j++)
    {
        const unsigned char* p = &in[2 * j * 3];
        EXPECT_EQ(out[4 * j + 1], UColorSpace::RGBtoCb(p[2], p[1], p[0]));
        EXPECT_EQ(out[4 * j + 3], UColorSpace::RGBtoCr(p[2], p[1], p[0]));
        const unsigned char* q = p + 3;
        EXPECT_EQ(out[4 * j + 2], UColorSpace::RGBtoY(q[2], q[1], q[0]));
    }
}

TEST(ScalerFamily, GreyScale)
{
    Frame in = Noise(CVideoConverter::GetBufferSize(ColorRgb32, 4, 2), 6);
    Frame uyvy = MakeFrame(ColorUyvy, 4, 2, 0);
    CRgbtoYuvVideoScaler toYuv;
    Configure(toYuv, ColorRgb32, 4, 2, ColorUyvy, 4, 2);
    // With colour off, luma is still computed from the full colour pixel; only the chroma is
    // replaced by the neutral 128.
    toYuv.SetColor(false);
    ScaleOnce(toYuv, in, uyvy);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++)
        {
            const unsigned char* p = &in[(y * 4 + x) * 4];
            EXPECT_EQ(uyvy[YuvOffset(ColorUyvy, 4, 2, x, y, 0)], UColorSpace::RGBtoY(p[2], p[1], p[0]));
            EXPECT_EQ(uyvy[YuvOffset(ColorUyvy, 4, 2, x, y, 1)], 128);
            EXPECT_EQ(uyvy[YuvOffset(ColorUyvy, 4, 2, x, y, 2)], 128);
        }

    Frame yuv = Noise(CVideoConverter::GetBufferSize(ColorIyuv, 4, 2), 7);
    Frame rgb = MakeFrame(ColorRgb24, 4, 2, 0);
    CYuvtoRgbVideoScaler toRgb;
    Configure(toRgb, ColorIyuv, 4, 2, ColorRgb24, 4, 2);
    toRgb.SetColor(false);
    ScaleOnce(toRgb, yuv, rgb);
    // The chroma planes hold noise, so equal R, G and B show that they were ignored. yuv[x] is the
    // top row of the Y plane, which opens an IYUV frame; only that row is checked.
    for (int x = 0; x < 4; x++)
    {
        const unsigned char g = UColorSpace::GreytoColor(yuv[x]);
        EXPECT_EQ(rgb[3 * x], g);
        EXPECT_EQ(rgb[3 * x + 1], g);
        EXPECT_EQ(rgb[3 * x + 2], g);
    }

    // No effect from RGB to RGB.
    Frame a = MakeFrame(ColorRgb32, 4, 2, 0);
    CRgbVideoScaler rgbToRgb;
    Configure(rgbToRgb, ColorRgb32, 4, 2, ColorRgb32, 2, 2);
    rgbToRgb.SetColor(false);
    ScaleOnce(rgbToRgb, in, a);
    EXPECT_EQ(0, memcmp(&a[0], &in[0], 3));
}

TEST(ScalerFamily, OddPlanarRowsAndYvu9AreLeftAlone)
{
    // A 4:2:0 rectangle 5 rows high writes rows 0 to 3.
    Frame in = Noise(CVideoConverter::GetBufferSize(ColorRgb32, 4, 5), 8);
    Frame out = MakeFrame(ColorIyuv, 4, 5, 0xAA);
    CRgbtoYuvVideoScaler s;
    Configure(s, ColorRgb32, 4, 5, ColorIyuv, 4, 5);
    ScaleOnce(s, in, out);
    // Comparing two truth values tests both directions: rows 0 to 3 must have lost the fill value
    // and row 4 must still have it. Row 4 has no partner row to share chroma with.
    for (int y = 0; y < 5; y++)
        EXPECT_EQ(out[YuvOffset(ColorIyuv, 4, 5, 1, y, 0)] == 0xAA, y == 4) << y;

    // YVU9 output: only the borders.
    Frame y9 = MakeFrame(ColorYvu9, 16, 8, 0xAA);
    CYuvVideoScaler toYvu9;
    Frame yuy2 = Noise(CVideoConverter::GetBufferSize(ColorYuy2, 8, 8), 9);
    Configure(toYvu9, ColorYuy2, 8, 8, ColorYvu9, 16, 8);
    // The picture covers columns 4 to 11, with a band of four columns on either side. YVU9 shares
    // one chroma sample among 4 x 4 pixels, so the edges fall between samples: columns 0 to 3 and
    // 12 to 15 get 128, while the sample at column 4 already belongs to the untouched middle.
    toYvu9.SetOutputX(4);
    toYvu9.SetOutputWidth(8);
    ScaleOnce(toYvu9, yuy2, y9);
    EXPECT_EQ(y9[YuvOffset(ColorYvu9, 16, 8, 0, 0, 0)], 22);
    EXPECT_EQ(y9[YuvOffset(ColorYvu9, 16, 8, 15, 7, 0)], 22);
    EXPECT_EQ(y9[YuvOffset(ColorYvu9, 16, 8, 6, 3, 0)], 0xAA);
    EXPECT_EQ(y9[YuvOffset(ColorYvu9, 16, 8, 0, 0, 1)], 128);
    EXPECT_EQ(y9[YuvOffset(ColorYvu9, 16, 8, 12, 4, 2)], 128);
    EXPECT_EQ(y9[YuvOffset(ColorYvu9, 16, 8, 4, 0, 1)], 0xAA);
}

TEST(ScalerFamily, UnreadFormatsGiveOnlyBordersAndUnwrittenOnesNothing)
{
    for (EColorFormat unread : {ColorY411, ColorY211, ColorIf09})
    {
        Frame in = Noise(CVideoConverter::GetBufferSize(unread, 4, 4), 10);
        Frame out = MakeFrame(ColorRgb32, 8, 4, 0xAA);
        CYuvtoRgbVideoScaler s;
        Configure(s, unread, 4, 4, ColorRgb32, 8, 4);
        // The picture takes columns 2 to 5 of 8. Columns 0 and 7 lie in the bands and turn black;
        // column 2 keeps 0xAA, because nothing is converted from these input formats.
        s.SetOutputX(2);
        s.SetOutputWidth(4);
        ScaleOnce(s, in, out);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[4 * 2], 0xAA);
        EXPECT_EQ(out[4 * 7], 0);

        Frame rgb = Noise(CVideoConverter::GetBufferSize(ColorRgb32, 4, 4), 11);
        // With the same formats on the output side the picture fills the frame, so no band is
        // involved and not one byte may change.
        Frame none = MakeFrame(unread, 4, 4, 0xAA);
        CRgbtoYuvVideoScaler t;
        Configure(t, ColorRgb32, 4, 4, unread, 4, 4);
        ScaleOnce(t, rgb, none);
        EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](unsigned char b) { return b == 0xAA; }));
    }
}

TEST(ScalerFamily, RowCopyWritesOnlyTheRectangle)
{
    // RGB24 5 wide: lines of 16 bytes, the last one padding. Into a target 8 wide the rectangle's rows
    // are 15 bytes; byte 15 is the black band's.
    Frame in = MakeFrame(ColorRgb24, 5, 3, 0x11);
    // The padding gets a value of its own, so that copying the full 16-byte line instead of 15
    // bytes could be seen as 0xEE at byte 15 of an output row, where the band needs 0.
    for (int row = 0; row < 3; row++)
        in[row * 16 + 15] = 0xEE;
    Frame out = MakeFrame(ColorRgb24, 8, 3, 0xAA);
    CRgbVideoScaler s;
    Configure(s, ColorRgb24, 5, 3, ColorRgb24, 8, 3);
    s.SetOutputWidth(5);
    ScaleOnce(s, in, out);
    for (int row = 0; row < 3; row++)
    {
        EXPECT_EQ(out[row * 24 + 14], 0x11);
        EXPECT_EQ(out[row * 24 + 15], 0) << row;
        EXPECT_EQ(out[row * 24 + 23], 0);
    }
}

// A solid frame in every input format becomes the same solid colour in every output format.
Frame SolidYuv(EColorFormat f, int w, int h, unsigned char y, unsigned char u, unsigned char v)
{
    Frame frame = MakeFrame(f, w, h, 0);
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++)
        {
            // Pixels that share a chroma sample write it repeatedly with the same value, so
            // subsampling needs no special step here.
            frame[YuvOffset(f, w, h, c, r, 0)] = y;
            if (f != ColorLuminance)
            {
                frame[YuvOffset(f, w, h, c, r, 1)] = u;
                frame[YuvOffset(f, w, h, c, r, 2)] = v;
            }
        }
    return frame;
}

Frame SolidRgb(EColorFormat f, int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    Frame frame = MakeFrame(f, w, h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
        {
            if (IsRgb16Color(f))
            {
                const size_t at = static_cast<size_t>(y) * w * 2 + x * 2;
                SetWord(frame, at,
                        f == ColorRgb565 ? UColorSpace::MakeRgb565(r, g, b)
                                         : UColorSpace::MakeRgb555(r, g, b));
                continue;
            }
            size_t o[3];
            RgbOffsets(f, w, h, x, y, true, o);
            frame[o[0]] = r, frame[o[1]] = g, frame[o[2]] = b;
        }
    return frame;
}

TEST(ScalerFamily, SolidColoursLandInTheRightPlanesAndBytes)
{
    const int w = 8, h = 8;
    const unsigned char r = 200, g = 96, b = 40; // multiples of 8: exact in 16-bit RGB too
    const unsigned char y = UColorSpace::RGBtoY(r, g, b), u = UColorSpace::RGBtoCb(r, g, b),
                        v = UColorSpace::RGBtoCr(r, g, b);
    const EColorFormat rgbFormats[] = {ColorRgb555, ColorRgb565, ColorRgb24, ColorRgbx32,
                                       ColorXbgr32, ColorRgba32, ColorRgb32};
    const EColorFormat yuvFormats[] = {ColorAyuv, ColorUyvy, ColorYuy2,     ColorYvyu,
                                       ColorIyuv, ColorYv12, ColorLuminance};

    for (EColorFormat in : rgbFormats)
    {
        Frame src = SolidRgb(in, w, h, r, g, b);
        for (EColorFormat out : yuvFormats)
        {
            std::unique_ptr<CVideoScaler> s(CVideoConverter::BuildScaler(in, out));
            Frame dst = MakeFrame(out, w, h, 0);
            Configure(*s, in, w, h, out, w, h);
            ScaleOnce(*s, src, dst);
            for (int py = 0; py < h; py++)
                for (int px = 0; px < w; px++)
                {
                    ASSERT_EQ(dst[YuvOffset(out, w, h, px, py, 0)], y) << in << " to " << out;
                    if (out == ColorLuminance)
                        continue;
                    ASSERT_EQ(dst[YuvOffset(out, w, h, px, py, 1)], u) << in << " to " << out;
                    ASSERT_EQ(dst[YuvOffset(out, w, h, px, py, 2)], v) << in << " to " << out;
                }
        }
        for (EColorFormat out : rgbFormats)
        {
            std::unique_ptr<CVideoScaler> s(CVideoConverter::BuildScaler(in, out));
            Frame dst = MakeFrame(out, w / 2, h / 2, 0);
            Configure(*s, in, w, h, out, w / 2, h / 2);
            ScaleOnce(*s, src, dst);
            // The whole buffers must match, fourth bytes included: dst starts as zeros and so does
            // the frame from SolidRgb, and neither writes anything but colour.
            EXPECT_EQ(dst, SolidRgb(out, w / 2, h / 2, r, g, b)) << in << " to " << out;
        }
    }

    // The expected colour is computed back from y, u and v and not taken from r, g and b, since
    // rounding on the way to YUV and back need not return 200, 96 and 40.
    const unsigned char R = UColorSpace::YCbCrtoR(y, u, v), G = UColorSpace::YCbCrtoG(y, u, v),
                        B = UColorSpace::YCbCrtoB(y, u, v);
    for (EColorFormat in : yuvFormats)
    {
        Frame src = SolidYuv(in, w, h, y, u, v);
        for (EColorFormat out : {ColorRgb24, ColorRgbx32, ColorXbgr32, ColorRgb32})
        {
            std::unique_ptr<CVideoScaler> s(CVideoConverter::BuildScaler(in, out));
            Frame dst = MakeFrame(out, w, h, 0);
            Configure(*s, in, w, h, out, w, h);
            ScaleOnce(*s, src, dst);
            const unsigned char grey = UColorSpace::GreytoColor(y);
            if (in == ColorLuminance)
                EXPECT_EQ(dst, SolidRgb(out, w, h, grey, grey, grey)) << in << " to " << out;
            else
                EXPECT_EQ(dst, SolidRgb(out, w, h, R, G, B)) << in << " to " << out;
        }
        for (EColorFormat out : yuvFormats)
        {
            std::unique_ptr<CVideoScaler> s(CVideoConverter::BuildScaler(in, out));
            Frame dst = MakeFrame(out, w, h, 0);
            Configure(*s, in, w, h, out, w, h);
            ScaleOnce(*s, src, dst);
            // Luminance input has no chroma to pass on, so the neutral 128 is expected. When the
            // output is luminance too, SolidYuv ignores both values.
            const unsigned char cu = in == ColorLuminance ? 128 : u, cv = in == ColorLuminance ? 128 : v;
            EXPECT_EQ(dst, SolidYuv(out, w, h, y, cu, cv)) << in << " to " << out;
        }
    }
    // 16-bit output of a YUV colour.
    Frame src = SolidYuv(ColorYv12, w, h, y, u, v);
    Frame dst = MakeFrame(ColorRgb565, w, h, 0);
    CYuvtoRgb16VideoScaler s16;
    Configure(s16, ColorYv12, w, h, ColorRgb565, w, h);
    ScaleOnce(s16, src, dst);
    EXPECT_EQ(dst, SolidRgb(ColorRgb565, w, h, R, G, B));
}
} // namespace

namespace
{
// The rule itself, sample by sample: output sample i of a plane takes input sample i x in / out of the
// matching plane (of the whole frames here), chroma straight from the input chroma grid.
int Sub(EColorFormat f, bool vertical)
{
    // The result is the number of pixels that share one chroma sample in the given direction. IYUV
    // and YV12 halve both directions, YVU9 quarters both, the packed 4:2:2 formats halve only the
    // columns, and AYUV falls through to 1.
    if (f == ColorIyuv || f == ColorYv12)
        return 2;
    if (f == ColorYvu9)
        return 4;
    if (!vertical && (f == ColorUyvy || f == ColorYuy2 || f == ColorYvyu))
        return 2;
    return 1;
}

// Sample c (0 Y, 1 U, 2 V) at column x, row y of its own plane's grid.
unsigned char YuvSample(const Frame& f, EColorFormat format, int w, int h, int x, int y, int c)
{
    if (c == 0)
        return f[YuvOffset(format, w, h, x, y, 0)];
    // YuvOffset takes pixel positions, so a position on the chroma grid is multiplied back first:
    // IYUV chroma sample (3, 1) is looked up at pixel (6, 2).
    return f[YuvOffset(format, w, h, x * Sub(format, false), y * Sub(format, true), c)];
}

void RgbPixel(const Frame& f, EColorFormat format, int w, int h, int x, int y, unsigned char (&rgb)[3])
{
    if (IsRgb16Color(format))
    {
        const unsigned short v = Word(f, static_cast<size_t>(y) * w * 2 + x * 2);
        rgb[0] = format == ColorRgb565 ? UColorSpace::RGB565toR(v) : UColorSpace::RGB555toR(v);
        rgb[1] = format == ColorRgb565 ? UColorSpace::RGB565toG(v) : UColorSpace::RGB555toG(v);
        rgb[2] = format == ColorRgb565 ? UColorSpace::RGB565toB(v) : UColorSpace::RGB555toB(v);
        return;
    }
    size_t o[3];
    RgbOffsets(format, w, h, x, y, true, o);
    rgb[0] = f[o[0]], rgb[1] = f[o[1]], rgb[2] = f[o[2]];
}

// The inverse of RgbPixel. It writes only the colour, so fourth bytes and row padding keep what
// the frame held before; Reference depends on this, because its callers pass a copy of the
// prefilled output.
void PutRgb(Frame& f, EColorFormat format, int w, int h, int x, int y, unsigned char r, unsigned char g,
            unsigned char b)
{
    if (IsRgb16Color(format))
    {
        SetWord(f, static_cast<size_t>(y) * w * 2 + x * 2,
                format == ColorRgb565 ? UColorSpace::MakeRgb565(r, g, b) : UColorSpace::MakeRgb555(r, g, b));
        return;
    }
    size_t o[3];
    RgbOffsets(format, w, h, x, y, true, o);
    f[o[0]] = r, f[o[1]] = g, f[o[2]] = b;
}

// Expected output of a whole-frame conversion, written over `expected`, for YUV or RGB on either side.
void Reference(const Frame& in, EColorFormat fi, int iw, int ih, Frame& expected, EColorFormat fo, int ow,
               int oh)
{
    const bool yuvIn = !IsRgbColor(fi), yuvOut = !IsRgbColor(fo);
    // Integer division rounds down and keeps the index inside the input: from 9 to 20 columns, x =
    // 19 reads column 19 x 9 / 20 = 8, the last one.
    auto inputY = [&](int x, int y) { return YuvSample(in, fi, iw, ih, x * iw / ow, y * ih / oh, 0); };
    if (!yuvOut)
    {
        for (int y = 0; y < oh; y++)
            for (int x = 0; x < ow; x++)
            {
                if (yuvIn)
                {
                    // Chroma is located on its own grid, not by halving the luma column. From 9 to
                    // 20 columns, YUY2 has 9 / 2 = 4 chroma columns: x = 19 takes Y from column 8
                    // but chroma from 19 x 4 / 20 = 3, whereas halving column 8 would give 4,
                    // outside the grid.
                    const int cw = iw / Sub(fi, false), ch = ih / Sub(fi, true);
                    const unsigned char Y = inputY(x, y);
                    const unsigned char U = YuvSample(in, fi, iw, ih, x * cw / ow, y * ch / oh, 1);
                    const unsigned char V = YuvSample(in, fi, iw, ih, x * cw / ow, y * ch / oh, 2);
                    PutRgb(expected, fo, ow, oh, x, y, UColorSpace::YCbCrtoR(Y, U, V),
                           UColorSpace::YCbCrtoG(Y, U, V), UColorSpace::YCbCrtoB(Y, U, V));
                }
                else
                {
                    unsigned char p[3];
                    RgbPixel(in, fi, iw, ih, x * iw / ow, y * ih / oh, p);
                    PutRgb(expected, fo, ow, oh, x, y, p[0], p[1], p[2]);
                }
            }
        return;
    }
    // YUV output: Y over the written area, chroma over the written chroma grid.
    const int hs = Sub(fo, false), vs = Sub(fo, true);
    // Formats with halved chroma are written in whole pairs, and an odd last column or row is left
    // out: a 7 x 5 YV12 frame gets luma for 6 x 4 pixels and chroma for 3 x 2 samples. What is
    // left out keeps its earlier content in expected.
    const int yw = hs == 2 ? ow / 2 * 2 : ow, yh = vs == 2 ? oh / 2 * 2 : oh;
    const int cw = ow / hs, ch = oh / vs;
    for (int y = 0; y < yh; y++)
        for (int x = 0; x < yw; x++)
        {
            unsigned char Y;
            if (yuvIn)
                Y = inputY(x, y);
            else
            {
                unsigned char p[3];
                RgbPixel(in, fi, iw, ih, x * iw / ow, y * ih / oh, p);
                Y = UColorSpace::RGBtoY(p[0], p[1], p[2]);
            }
            expected[YuvOffset(fo, ow, oh, x, y, 0)] = Y;
        }
    for (int y = 0; y < ch; y++)
        for (int x = 0; x < cw; x++)
        {
            unsigned char U, V;
            if (yuvIn)
            {
                // Chroma goes from grid to grid without a detour through pixels. From YV12 at 20 x
                // 12 to YVYU at 7 x 5 the grids are 10 x 6 and 3 x 5, so output sample (2, 4)
                // reads input sample (2 x 10 / 3, 4 x 6 / 5) = (6, 4).
                const int icw = iw / Sub(fi, false), ich = ih / Sub(fi, true);
                U = YuvSample(in, fi, iw, ih, x * icw / cw, y * ich / ch, 1);
                V = YuvSample(in, fi, iw, ih, x * icw / cw, y * ich / ch, 2);
            }
            else
            {
                unsigned char p[3];
                // From RGB, a chroma sample converts one single pixel. With 16 columns on both
                // sides and halved chroma, cw is 8 and sample 3 uses pixel 3 x 16 / 8 = 6, the
                // left one of its pair.
                RgbPixel(in, fi, iw, ih, x * iw / cw, y * ih / ch, p);
                U = UColorSpace::RGBtoCb(p[0], p[1], p[2]);
                V = UColorSpace::RGBtoCr(p[0], p[1], p[2]);
            }
            expected[YuvOffset(fo, ow, oh, x * hs, y * vs, 1)] = U;
            expected[YuvOffset(fo, ow, oh, x * hs, y * vs, 2)] = V;
        }
}

TEST(ScalerFamily, EverySampleFollowsTheNearestNeighbourRule)
{
    const struct
    {
        EColorFormat in, out;
    } pairs[] = {{ColorYuy2, ColorRgb32},   {ColorUyvy, ColorRgb565}, {ColorYv12, ColorRgb24},
                 {ColorIyuv, ColorRgbx32},  {ColorYvyu, ColorXbgr32}, {ColorAyuv, ColorRgb555},
                 {ColorRgb32, ColorYuy2},   {ColorRgb24, ColorYv12},  {ColorRgb565, ColorUyvy},
                 {ColorXbgr32, ColorAyuv},  {ColorYuy2, ColorYuy2},   {ColorYv12, ColorYvyu},
                 {ColorUyvy, ColorIyuv},    {ColorRgb24, ColorRgb24}, {ColorRgb32, ColorRgb565},
                 {ColorRgb555, ColorRgb32}, {ColorYvu9, ColorRgb32},  {ColorRgbx32, ColorRgb24}};
    const struct
    {
        int iw, ih, ow, oh;
    } sizes[] = {{16, 6, 16, 6}, {8, 4, 16, 12}, {9, 5, 20, 11}, {20, 12, 7, 5}, {12, 8, 12, 16}};
    for (const auto& p : pairs)
        for (const auto& s : sizes)
        {
            SCOPED_TRACE(testing::Message() << p.in << " " << s.iw << "x" << s.ih << " to " << p.out << " "
                                            << s.ow << "x" << s.oh);
            Frame in = Noise(CVideoConverter::GetBufferSize(p.in, s.iw, s.ih), p.in * 7 + s.ow);
            Frame out = Noise(CVideoConverter::GetBufferSize(p.out, s.ow, s.oh), 99);
            // Copied before the scaler runs: bytes that the rule does not name must still hold the
            // same noise in out afterwards, which catches writes into fourth bytes, padding and
            // odd edges.
            Frame expected = out;
            std::unique_ptr<CVideoScaler> scaler(CVideoConverter::BuildScaler(p.in, p.out));
            Configure(*scaler, p.in, s.iw, s.ih, p.out, s.ow, s.oh);
            ScaleOnce(*scaler, in, out);
            Reference(in, p.in, s.iw, s.ih, expected, p.out, s.ow, s.oh);
            ASSERT_EQ(out, expected);
        }
}

// Packed YUV to 16-bit RGB reads each pixel's whole 4-byte group and converts eight pixels at a time:
// every width around the vector length, odd ones, growing and shrinking, and a lone odd last pixel whose
// Y has no chroma of its own group.
TEST(ScalerFamily, PackedYuvToSixteenBitFollowsTheRuleAtEveryWidth)
{
    const EColorFormat inputs[] = {ColorUyvy, ColorYuy2, ColorYvyu, ColorAyuv};
    const EColorFormat outputs[] = {ColorRgb565, ColorRgb555};
    // Output widths of 8, 16 and 352 are multiples of eight, 9 and 17 leave one pixel over, 23 and
    // 31 leave seven. From 21 to 23 columns, x = 22 reads Y from column 22 x 21 / 23 = 20, the
    // lone last one; in the 4:2:2 formats its chroma comes from sample 22 x 10 / 23 = 9, the last
    // of ten.
    const struct
    {
        int iw, ih, ow, oh;
    } sizes[] = {{720, 480, 352, 240}, {40, 6, 19, 5}, {64, 4, 37, 3}, {30, 4, 45, 7}, {22, 4, 16, 4},
                 {34, 3, 17, 3},       {18, 2, 8, 2},  {17, 3, 9, 3},  {21, 2, 23, 2}, {6, 2, 31, 1}};
    for (EColorFormat fi : inputs)
        for (EColorFormat fo : outputs)
            for (const auto& s : sizes)
            {
                SCOPED_TRACE(testing::Message() << fi << " " << s.iw << "x" << s.ih << " to " << fo << " "
                                                << s.ow << "x" << s.oh);
                Frame in = Noise(CVideoConverter::GetBufferSize(fi, s.iw, s.ih), fi * 3 + s.ow + fo);
                Frame out = Noise(CVideoConverter::GetBufferSize(fo, s.ow, s.oh), 5);
                Frame expected = out;
                CYuvtoRgb16VideoScaler scaler;
                Configure(scaler, fi, s.iw, s.ih, fo, s.ow, s.oh);
                ScaleOnce(scaler, in, out);
                // Reference converts one pixel at a time, so the grouped conversion has to agree
                // with it to the bit, including the pixels left over at the end of a row.
                Reference(in, fi, s.iw, s.ih, expected, fo, s.ow, s.oh);
                ASSERT_EQ(out, expected);
            }
}
} // namespace
