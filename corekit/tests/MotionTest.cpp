#include "corekit/CameraVelocity.h"
#include "corekit/MotionDetector.h"
#include "corekit/MotionRecord.h"
#include "corekit/MotionVideoConverter.h"
#include "VideoTestFrames.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace videotest;

namespace
{
const int kW = 320, kH = 240;

// A grey YUY2 frame with a bright square.
Frame GreyWithSquare(int x, int y, int size, int w = kW, int h = kH)
{
    Frame frame = MakeFrame(ColorYuy2, w, h, 128);
    for (int row = y; row < y + size && row < h; ++row)
        for (int column = x; column < x + size && column < w; ++column)
            frame[YuvOffset(ColorYuy2, w, h, column, row, 0)] = 235;
    return frame;
}

struct SRect
{
    unsigned short x, y, width, height;
    bool operator==(const SRect&) const = default;
};

SRect MotionRect(const CMotionDetector& detector)
{
    SRect r{};
    detector.GetMotionRect(r.x, r.y, r.width, r.height);
    return r;
}

void Detect(CMotionDetector& detector, Frame& frame)
{
    detector.SetInputData(frame.data());
    detector.Scale();
}

TEST(MotionDetector, ASquareAppearingInAGreyFrameAndTheFramesAfterIt)
{
    CMotionDetector detector;
    detector.SetInputColor(ColorYuy2);
    detector.SetOriginalWidth(kW);
    detector.SetOriginalHeight(kH);
    Frame grey = GreyWithSquare(0, 0, 0), square = GreyWithSquare(100, 60, 16);

    Detect(detector, grey); // fills the reference only
    EXPECT_EQ(detector.GetTargetWidth(), 160);
    EXPECT_EQ(detector.GetTargetHeight(), 120);
    EXPECT_FALSE(detector.HasMotion());
    EXPECT_EQ(detector.GetLastMotion(), 0);
    Detect(detector, grey); // identical
    EXPECT_FALSE(detector.HasMotion());
    EXPECT_EQ(detector.GetLastMotion(), 0);

    Detect(detector, square);
    EXPECT_TRUE(detector.HasMotion());
    EXPECT_EQ(detector.GetLastMotion(), 1);
    EXPECT_EQ(MotionRect(detector), (SRect{100, 60, 16, 16}));

    // Then still: the count of frames since the motion grows.
    Detect(detector, square);
    EXPECT_FALSE(detector.HasMotion());
    EXPECT_EQ(detector.GetLastMotion(), 2);
    Detect(detector, square);
    EXPECT_EQ(detector.GetLastMotion(), 3);

    // A new frame size starts again from a reference fill.
    detector.SetOriginalWidth(160);
    Frame small = GreyWithSquare(20, 20, 16, 160, kH);
    Detect(detector, small);
    EXPECT_EQ(detector.GetLastMotion(), 0);
    EXPECT_EQ(detector.GetTargetWidth(), 80);
}

TEST(MotionDetector, OnlyChangesBeyondTheFourSampleMarginCount)
{
    struct SCase
    {
        int x, y, size;
        bool detected;
    };
    const SCase cases[] = {
        {0, 0, 8, false},                      // reference rows and columns 0-3
        {312, 232, 8, false},                  // the last four
        {0, 100, 8, false},   {8, 8, 2, true}, // reference position 4 is the first compared
        {310, 230, 2, true},
    };
    for (const SCase& c : cases)
    {
        CMotionDetector detector;
        detector.SetInputColor(ColorYuy2);
        detector.SetOriginalWidth(kW);
        detector.SetOriginalHeight(kH);
        Frame grey = GreyWithSquare(0, 0, 0), changed = GreyWithSquare(c.x, c.y, c.size);
        Detect(detector, grey);
        Detect(detector, changed);
        EXPECT_EQ(detector.HasMotion(), c.detected) << c.x << "," << c.y;
    }
}

TEST(MotionDetector, EachFormatComparesOneByteOfItsPixels)
{
    struct SCase
    {
        EColorFormat format;
        int changed; // byte changed within each pixel (4:2:2: within each two-byte sample); -1: chroma plane
        bool detected;
        unsigned char offset;
    };
    const SCase cases[] = {
        {ColorRgb24, 1, true, 1},   {ColorRgb24, 0, false, 1}, {ColorRgb32, 1, true, 1},
        {ColorRgb32, 2, false, 1},  {ColorRgba32, 1, true, 1}, {ColorRgbx32, 1, true, 1},
        {ColorRgbx32, 0, false, 1}, {ColorXbgr32, 2, true, 2}, {ColorXbgr32, 1, false, 2},
        {ColorUyvy, 1, true, 1},    {ColorUyvy, 0, false, 1},  {ColorYuy2, 0, true, 0},
        {ColorYuy2, 1, false, 0},   {ColorYvyu, 0, true, 0},   {ColorYvyu, 1, false, 0},
        {ColorYv12, 0, true, 0},    {ColorYv12, -1, false, 0}, {ColorIyuv, 0, false, 0},
        {ColorAyuv, 1, false, 1},
    };
    for (const SCase& c : cases)
    {
        Frame before = MakeFrame(c.format, kW, kH, 128), after = before;
        const bool planar = c.format == ColorYv12 || c.format == ColorIyuv;
        const int pixel = planar                  ? 1
                          : IsRgbColor(c.format)  ? UColorSpace::GetPixelSize(c.format)
                          : c.format == ColorAyuv ? 4
                                                  : 2;
        const int line = planar ? kW : IsRgbColor(c.format) ? LineBytes(c.format, kW) : kW * pixel;
        for (int y = 100; y < 120; ++y)
            for (int x = 100; x < 120; ++x)
            {
                const size_t at = c.changed < 0 ? size_t(kW) * kH + (y / 2) * (kW / 2) + x / 2
                                                : size_t(y) * line + x * pixel + c.changed;
                after[at] = 250;
            }
        CMotionDetector detector;
        detector.SetInputColor(c.format);
        detector.SetOriginalWidth(kW);
        detector.SetOriginalHeight(kH);
        Detect(detector, before);
        Detect(detector, after);
        EXPECT_EQ(detector.HasMotion(), c.detected) << c.format << " byte " << c.changed;
        if (CMotionDetector::IsComparable(c.format))
        {
            EXPECT_EQ(detector.GetSampleOffset(), c.offset) << c.format;
        }
        if (c.detected)
        {
            EXPECT_EQ(MotionRect(detector), (SRect{100, 100, 20, 20})) << c.format;
        }
    }
}

TEST(CameraVelocity, EdgesAccelerateTowardsTheirTargetsAndKeepTheCentre)
{
    CCameraVelocity camera;
    camera.SetOriginalWidth(kW);
    camera.SetOriginalHeight(kH);
    EXPECT_EQ(camera.GetWidth(), kW);
    EXPECT_EQ(camera.GetRight(), kW - 1);

    // From a lens left of 100 at rest towards 0: -100 >> 5 = -4 first, then the speed builds up.
    camera.SetLeft(100);
    camera.SetWidth(220);
    const int lefts[] = {96, 90, 82, 73};
    const int speeds[] = {-4, -6, -8, -9};
    for (int i = 0; i < 4; ++i)
    {
        unsigned short left = 0, right = kW - 1, top = 0, bottom = kH - 1;
        camera.ZoomTo(left, right, top, bottom);
        EXPECT_EQ(left, lefts[i]) << "step " << i;
        EXPECT_EQ(camera.GetLeftSpeed(), speeds[i]) << "step " << i;
        EXPECT_EQ(camera.GetLeft(), lefts[i]);
        EXPECT_EQ(right, kW - 1);
        EXPECT_EQ(camera.GetWidth(), kW - lefts[i]);
    }

    // The same frame size keeps the lens; a new one resets it to the whole frame.
    camera.SetOriginalWidth(kW);
    EXPECT_EQ(camera.GetLeft(), lefts[3]);
    camera.SetOriginalWidth(400);
    EXPECT_EQ(camera.GetLeft(), 0);
    EXPECT_EQ(camera.GetWidth(), 400);
}

TEST(CameraVelocity, EdgesAreLimitedToTheirHalfOfTheFrame)
{
    struct SCase
    {
        unsigned short lensLeft, lensWidth, lensTop, lensHeight;
        unsigned short left, right, top, bottom; // after the limits
    };
    const SCase cases[] = {
        {200, 20, 150, 20, 159, 219, 119, 169}, // left and top beyond the centre
        {0, 101, 0, 51, 0, 160, 0, 120},        // right and bottom short of it
        {10, 300, 10, 200, 10, 309, 10, 209},   // within limits: unchanged
    };
    for (const SCase& c : cases)
    {
        CCameraVelocity camera;
        camera.SetOriginalWidth(kW);
        camera.SetOriginalHeight(kH);
        camera.SetLeft(c.lensLeft);
        camera.SetWidth(c.lensWidth);
        camera.SetTop(c.lensTop);
        camera.SetHeight(c.lensHeight);
        // Targets at the edges themselves: no movement, only the limits.
        unsigned short left = c.lensLeft, right = static_cast<unsigned short>(camera.GetRight());
        unsigned short top = c.lensTop, bottom = static_cast<unsigned short>(camera.GetBottom());
        camera.ZoomTo(left, right, top, bottom);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(camera.GetWidth(), c.right - c.left + 1);
        EXPECT_EQ(camera.GetHeight(), c.bottom - c.top + 1);
    }
}

CMotionVideoConverter* MakeFollower(EColorFormat in, int w, int h, EColorFormat out, int tw, int th)
{
    auto* converter = new CMotionVideoConverter;
    converter->SetInputFormat(in, static_cast<unsigned short>(w), static_cast<unsigned short>(h));
    converter->SetOutputFormat(out, static_cast<unsigned short>(tw), static_cast<unsigned short>(th));
    return converter;
}

TEST(MotionVideoConverter, VisibleAreaGrowsByAnEighthWithinTheFrame)
{
    struct SCase
    {
        unsigned short left, right, top, bottom;
        unsigned short wantLeft, wantRight, wantTop, wantBottom;
    };
    const SCase cases[] = {
        {100, 180, 60, 140, 90, 190, 50, 150},
        {5, 85, 3, 43, 0, 95, 0, 48},
        {300, 319, 200, 239, 298, 319, 196, 239}, // the far edges stay on the frame's last pixel
    };
    std::unique_ptr<CMotionVideoConverter> converter(MakeFollower(ColorYuy2, kW, kH, ColorYuy2, kW, kH));
    for (const SCase& c : cases)
    {
        unsigned short left = c.left, right = c.right, top = c.top, bottom = c.bottom;
        converter->DetermineVisibleArea(left, right, top, bottom);
        EXPECT_EQ(left, c.wantLeft);
        EXPECT_EQ(right, c.wantRight);
        EXPECT_EQ(top, c.wantTop);
        EXPECT_EQ(bottom, c.wantBottom);
    }
}

TEST(MotionVideoConverter, RecordsLiveForTheMotionDuration)
{
    std::unique_ptr<CMotionVideoConverter> converter(MakeFollower(ColorYuy2, kW, kH, ColorYuy2, kW, kH));
    converter->SetMotionDuration(0.05);
    EXPECT_DOUBLE_EQ(converter->GetMotionDuration(), 1.0);
    EXPECT_EQ(converter->GetSensitivity(), 5);
    EXPECT_EQ(converter->GetDetector().GetSensitivity(), 60);

    // Times exact in binary, so that "older than the duration" is decided without rounding.
    Frame grey = GreyWithSquare(0, 0, 0), square = GreyWithSquare(100, 60, 16);
    Frame out = MakeFrame(ColorYuy2, kW, kH, 0);
    ASSERT_TRUE(converter->Convert(grey.data(), out.data(), 0.0));
    ASSERT_TRUE(converter->Convert(grey.data(), out.data(), 0.125));
    EXPECT_EQ(converter->GetRecordCount(), 0); // two identical frames: as CAutoVideoConverter
    EXPECT_EQ(converter->GetInputWidth(), kW);
    EXPECT_TRUE(out == grey);

    ASSERT_TRUE(converter->Convert(square.data(), out.data(), 0.25));
    ASSERT_EQ(converter->GetRecordCount(), 1);
    const CMotionRecord* record = converter->GetRecord(0);
    EXPECT_EQ((SRect{record->GetLeft(), record->GetTop(), record->GetWidth(), record->GetHeight()}),
              (SRect{100, 60, 16, 16}));
    EXPECT_DOUBLE_EQ(record->GetTime(), 0.25);

    ASSERT_TRUE(converter->Convert(square.data(), out.data(), 1.25));
    EXPECT_EQ(converter->GetRecordCount(), 1); // exactly the duration old: still there
    ASSERT_TRUE(converter->Convert(square.data(), out.data(), 1.375));
    EXPECT_EQ(converter->GetRecordCount(), 0);

    ASSERT_TRUE(converter->Convert(grey.data(), out.data(), 1.5));
    EXPECT_EQ(converter->GetRecordCount(), 1);
    converter->SetVideoScaling(VideoScalingPanScan); // any setting change forgets the history
    EXPECT_EQ(converter->GetRecordCount(), 0);
    converter->SetMotionDuration(0.5);
    EXPECT_DOUBLE_EQ(converter->GetMotionDuration(), 0.5);
}

// Bright output luminance samples of a YUY2 frame, and their bounding box.
struct SBright
{
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

SBright FindBright(const Frame& frame, int w, int h)
{
    SBright b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (frame[YuvOffset(ColorYuy2, w, h, x, y, 0)] > 200)
            {
                ++b.count;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

TEST(MotionVideoConverter, FollowsASquareMovingAcrossAGreyFrame)
{
    const int tw = 320, th = 240, size = 24;
    std::unique_ptr<CMotionVideoConverter> converter(MakeFollower(ColorYuy2, kW, kH, ColorYuy2, tw, th));
    Frame out = MakeFrame(ColorYuy2, tw, th, 0);
    int smallestLens = kW;
    for (int i = 0; i < 100; ++i)
    {
        // 25 pixels a second to the right, swaying up and down: a pace the camera's damped edges keep.
        const int x = 10 + i;
        const int y = 100 + int(20 * std::sin(i / 15.0));
        Frame in = GreyWithSquare(x, y, size);
        ASSERT_TRUE(converter->Convert(in.data(), out.data(), i / 25.0));
        ASSERT_EQ(converter->GetSecondScaler(), nullptr);

        // The input rectangle holds the whole square, and the output shows it whole at the lens's scale.
        const int ix = converter->GetInputX(), iy = converter->GetInputY();
        const int iw = converter->GetInputWidth(), ih = converter->GetInputHeight();
        EXPECT_LE(ix, x) << "frame " << i;
        EXPECT_GE(ix + iw, x + size) << "frame " << i;
        EXPECT_LE(iy, y) << "frame " << i;
        EXPECT_GE(iy + ih, y + size) << "frame " << i;
        const SBright bright = FindBright(out, tw, th);
        const double scaleX = double(converter->GetOutputWidth()) / iw;
        const double scaleY = double(converter->GetOutputHeight()) / ih;
        EXPECT_GE(bright.count, 0.9 * size * scaleX * size * scaleY) << "frame " << i;
        smallestLens = std::min(smallestLens, iw);
    }
    // The camera did zoom in on the square rather than showing the whole frame throughout.
    EXPECT_LT(smallestLens, kW * 3 / 4);
    EXPECT_LT(converter->GetCamera().GetWidth(), kW);
}

TEST(MotionVideoConverter, FindsMotionInBuffersWiderThanTheFrame)
{
    // A 320 by 240 picture in lines of 352 pixels, as a decoder with padded lines delivers it.
    const int line = 352;
    std::unique_ptr<CMotionVideoConverter> converter(MakeFollower(ColorYuy2, kW, kH, ColorYuy2, kW, kH));
    converter->SetInputImageWidth(line);
    Frame grey = MakeFrame(ColorYuy2, line, kH, 128), square = grey;
    for (int y = 60; y < 76; ++y)
        for (int x = 100; x < 116; ++x)
            square[YuvOffset(ColorYuy2, line, kH, x, y, 0)] = 235;
    Frame out = MakeFrame(ColorYuy2, kW, kH, 0);
    ASSERT_TRUE(converter->Convert(grey.data(), out.data(), 0.0));
    ASSERT_TRUE(converter->Convert(square.data(), out.data(), 0.04));
    ASSERT_EQ(converter->GetRecordCount(), 1);
    const CMotionRecord* record = converter->GetRecord(0);
    EXPECT_EQ((SRect{record->GetLeft(), record->GetTop(), record->GetWidth(), record->GetHeight()}),
              (SRect{100, 60, 16, 16}));
}

TEST(MotionVideoConverter, FollowsAlsoWhereABridgeWouldBeBuilt)
{
    // RGB into a larger YUV frame: the base converter would take the bridge path.
    const int w = 160, h = 120;
    std::unique_ptr<CMotionVideoConverter> converter(MakeFollower(ColorRgb32, w, h, ColorYuy2, kW, kH));
    converter->SetInputTopDown(false);
    Frame grey = MakeFrame(ColorRgb32, w, h, 128), square = grey;
    for (int y = 50; y < 66; ++y)
        for (int x = 40; x < 56; ++x)
        {
            size_t o[3];
            RgbOffsets(ColorRgb32, w, h, x, y, false, o);
            square[o[1]] = 250;
        }
    Frame out = MakeFrame(ColorYuy2, kW, kH, 0);
    ASSERT_TRUE(converter->Convert(grey.data(), out.data(), 0.0));
    for (int i = 1; i < 30; ++i)
        ASSERT_TRUE(converter->Convert((i % 2 ? square : grey).data(), out.data(), i / 25.0));
    EXPECT_EQ(converter->GetSecondScaler(), nullptr);
    EXPECT_GT(converter->GetRecordCount(), 0);
    // Bottom-up input into a top-down frame: the lens sits around the square in picture coordinates.
    EXPECT_LT(converter->GetInputWidth(), w);
    EXPECT_LE(converter->GetInputX(), 40);
    EXPECT_GE(converter->GetInputX() + converter->GetInputWidth(), 56);
    EXPECT_LE(converter->GetInputY(), 50);
    EXPECT_GE(converter->GetInputY() + converter->GetInputHeight(), 66);
}
} // namespace
