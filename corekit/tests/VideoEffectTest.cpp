#include "corekit/VideoEffect.h"
#include "corekit/SculptureVideoEffect.h"
#include "corekit/VideoOverlay.h"
#include "corekit/YuvVideoScaler.h"
#include "VideoTestFrames.h"

#include <gtest/gtest.h>

#include <memory>

using namespace videotest;

namespace
{
const int kW = 8, kH = 3;

// A frame whose luminance is left in the columns before edge and right from it on; chroma 90.
Frame EdgeFrame(EColorFormat format, unsigned char left, unsigned char right, int edge)
{
    Frame frame = MakeFrame(format, kW, kH, 90);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            frame[YuvOffset(format, kW, kH, x, y, 0)] = x < edge ? left : right;
    return frame;
}

void Apply(CVideoEffect& effect, EColorFormat format, Frame& frame)
{
    effect.SetInputColor(format);
    effect.SetOriginalWidth(kW);
    effect.SetOriginalHeight(kH);
    effect.SetInputData(frame.data());
    effect.Apply();
}

std::unique_ptr<CSculptureVideoEffect> Make(bool lineArt)
{
    return lineArt ? std::make_unique<CLineArtVideoEffect>() : std::make_unique<CSculptureVideoEffect>();
}

TEST(SculptureVideoEffect, LuminanceByTheRightNeighbour)
{
    struct SCase
    {
        const char* name;
        bool lineArt;
        unsigned char left, right;
        unsigned char before, atEdge, after; // results left of the edge, at its last dark sample, right of it
    };
    const SCase cases[] = {
        {"flat grey, sculpture", false, 128, 128, 192, 192, 192},
        {"flat grey, line art", true, 128, 128, 239, 239, 239},
        {"rising edge, sculpture", false, 50, 200, 192, 239, 192},
        {"rising edge, line art", true, 50, 200, 239, 16, 239},
        {"falling edge, sculpture", false, 200, 50, 192, 16, 192},
        {"falling edge, line art", true, 200, 50, 239, 16, 239},
        {"a step inside the band stays middle", false, 100, 115, 192, 192, 192},
    };
    const int edge = 4;
    for (const SCase& c : cases)
    {
        auto effect = Make(c.lineArt);
        Frame frame = EdgeFrame(ColorYuy2, c.left, c.right, edge);
        Apply(*effect, ColorYuy2, frame);
        for (int y = 0; y < kH; ++y)
        {
            for (int x = 0; x < kW; ++x)
            {
                const unsigned char want = x == kW - 1     ? c.right // the last sample keeps its value
                                           : x == edge - 1 ? c.atEdge
                                           : x < edge      ? c.before
                                                           : c.after;
                EXPECT_EQ(frame[YuvOffset(ColorYuy2, kW, kH, x, y, 0)], want) << c.name << " x " << x;
                EXPECT_EQ(frame[YuvOffset(ColorYuy2, kW, kH, x, y, 1)], 90) << c.name << " U";
                EXPECT_EQ(frame[YuvOffset(ColorYuy2, kW, kH, x, y, 2)], 90) << c.name << " V";
            }
        }
    }
}

TEST(SculptureVideoEffect, ZeroSensitivityLeavesOnlyLowAndHigh)
{
    CSculptureVideoEffect effect;
    Frame frame = EdgeFrame(ColorYuy2, 128, 128, 0);
    Apply(effect, ColorYuy2, frame);
    EXPECT_EQ(effect.GetTableValue(128, 128), 192);
    effect.SetSensitivity(0); // rebuilds the table at the next Apply
    frame = EdgeFrame(ColorYuy2, 128, 128, 0);
    Apply(effect, ColorYuy2, frame);
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ(effect.GetTableValue(i, j), j < i ? 16 : 239) << i << "," << j;
    EXPECT_EQ(frame[YuvOffset(ColorYuy2, kW, kH, 0, 0, 0)], 239);
}

TEST(SculptureVideoEffect, OnlyLuminanceSamplesOfEachFormatChange)
{
    struct SCase
    {
        EColorFormat format;
        unsigned char yOffset, yBytes;
    };
    const SCase cases[] = {
        {ColorAyuv, 1, 4}, {ColorUyvy, 1, 2}, {ColorYuy2, 0, 2},      {ColorYvyu, 0, 2},
        {ColorIyuv, 0, 1}, {ColorYv12, 0, 1}, {ColorLuminance, 0, 1},
    };
    for (const SCase& c : cases)
    {
        CSculptureVideoEffect effect;
        Frame frame = EdgeFrame(c.format, 128, 128, 0), before = frame;
        Apply(effect, c.format, frame);
        EXPECT_EQ(effect.GetYOffset(), c.yOffset) << c.format;
        EXPECT_EQ(effect.GetYSampleBytes(), c.yBytes) << c.format;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                before[YuvOffset(c.format, kW, kH, x, y, 0)] = x == kW - 1 ? 128 : 192;
        EXPECT_TRUE(frame == before) << c.format;
    }
    // RGB has no luminance samples to rewrite: the frame stays as it is.
    CSculptureVideoEffect effect;
    Frame rgb = Noise(CVideoConverter::GetBufferSize(ColorRgb24, kW, kH), 3), before = rgb;
    Apply(effect, ColorRgb24, rgb);
    EXPECT_TRUE(rgb == before);
}

TEST(SepiaVideoEffect, TintsTheGreyChromaOfTheScaler)
{
    CSepiaVideoEffect sepia;
    CYuvVideoScaler scaler;
    sepia.SetupVideoScaler(&scaler);
    EXPECT_EQ(scaler.GetGreyU(), 115);
    EXPECT_EQ(scaler.GetGreyV(), 151);

    Frame in = Noise(CVideoConverter::GetBufferSize(ColorYuy2, kW, kH), 5);
    Frame out = MakeFrame(ColorYuy2, kW, kH, 0);
    scaler.SetInputColor(ColorYuy2);
    scaler.SetOriginalWidth(kW);
    scaler.SetOriginalHeight(kH);
    scaler.SetOutputColor(ColorYuy2);
    scaler.SetTargetWidth(kW);
    scaler.SetTargetHeight(kH);
    scaler.SetColor(false);
    scaler.SetInputData(in.data());
    scaler.SetOutputData(out.data());
    scaler.Scale();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            EXPECT_EQ(out[YuvOffset(ColorYuy2, kW, kH, x, y, 0)], in[YuvOffset(ColorYuy2, kW, kH, x, y, 0)]);
            EXPECT_EQ(out[YuvOffset(ColorYuy2, kW, kH, x, y, 1)], 115);
            EXPECT_EQ(out[YuvOffset(ColorYuy2, kW, kH, x, y, 2)], 151);
        }
}

TEST(VideoEffect, InitialisesOncePerSettings)
{
    struct CCounting : CVideoEffect
    {
        void InitializeSelf() override { ++initialised; }
        void ApplySelf() override { ++applied; }
        int initialised = 0, applied = 0;
    } effect;
    effect.Apply();
    effect.Apply();
    EXPECT_EQ(effect.initialised, 1);
    EXPECT_EQ(effect.applied, 2);
    effect.SetOriginalWidth(16); // a new geometry initialises again
    effect.Apply();
    EXPECT_EQ(effect.initialised, 2);
}

TEST(VideoOverlay, SizeAndFormatChangesClearTheInitialisedFlag)
{
    CVideoOverlay overlay;
    overlay.SetInitialized(true);
    overlay.SetOverlayWidth(0); // unchanged
    overlay.SetTransperantR(10);
    EXPECT_TRUE(overlay.IsInitialized());
    overlay.SetOverlayWidth(64);
    EXPECT_FALSE(overlay.IsInitialized());
    overlay.SetInitialized(true);
    overlay.SetOverlayColor(ColorRgb24);
    EXPECT_FALSE(overlay.IsInitialized());
    EXPECT_EQ(overlay.GetOverlayWidth(), 64);
    EXPECT_EQ(overlay.GetTransperantR(), 10);
}
} // namespace
