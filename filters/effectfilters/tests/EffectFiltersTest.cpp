// The motion detector, the video effect filter and the video scaler between the harness's test source and
// sink, against corekit's converters and effects run on the same frames: the area the detector finds on a
// moving square and the following converter's output; grey scale, sepia, sculpture and line art through
// the filter and through corekit's own pieces; the scaler's rectangles, set before the pins connect.

#include "filters/effectfilters/effectfilters.h"
#include "filters/common/testing/FilterTesting.h"
#include "filters/effectfilters/EffectVideoConverter.h"
#include "filters/effectfilters/MotionDetectorFilter.h"
#include "filters/effectfilters/VideoEffectFilter.h"
#include "filters/effectfilters/VideoScalerFilter.h"
#include "graphkit/DirectShowUtils.h"

#include "corekit/MotionVideoConverter.h"
#include "corekit/SculptureVideoEffect.h"
#include "corekit/tests/VideoTestFrames.h"
#include "corekit/VideoScaler.h"

#include <gtest/gtest.h>

#include <memory>

using namespace videotest;

namespace
{
// Runs the effect filters on generated frames and compares what arrives at the sink, byte for
// byte, with corekit's pieces set up the same way. SFilter makes a filter and holds its settings
// interface, and RunFrames carries the frames through a source, the filter and a sink. The tests
// then build the expected frames with a reference converter or with EffectReference. Settings live
// in the filter object, not in the harness, so they are made before RunFrames connects the pins
// and can be read back after it returns.
CMediaType VideoType(EColorFormat color, unsigned short width, unsigned short height)
{
    CMediaType type(&MEDIATYPE_Video);
    UDirectShowUtils::MakeVideoInfo(&type, color, false, width, height);
    return type;
}

// A filter made by its factory function, as the module's class factory makes it.
template <typename TInterface>
struct SFilter
{
    // The factory gets no outer object, so the filter is not aggregated. A new CUnknown starts
    // with a count of zero, and the non-delegating query takes the first reference. The second
    // query adds another, so both pointers own one.
    explicit SFilter(LPFNNewCOMObject create)
    {
        HRESULT hr = S_OK;
        CUnknown* made = create(nullptr, &hr);
        made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
        filter->QueryInterface(SInterfaceId<TInterface>::value, reinterpret_cast<void**>(&settings));
    }
    // The two releases match the two queries of the constructor, and the last one destroys the
    // filter. A harness using it must be gone by then, which holds when it is declared after the
    // SFilter.
    ~SFilter()
    {
        settings->Release();
        filter->Release();
    }
    // A copy would release the same two references a second time.
    SFilter(const SFilter&) = delete;
    SFilter& operator=(const SFilter&) = delete;

    IBaseFilter* filter = nullptr;
    TInterface* settings = nullptr;
};

// The frames, 25 a second, through the filter from the input type into the output type.
std::vector<Frame> RunFrames(IBaseFilter* filter, const CMediaType& input, const CMediaType& output,
                             const std::vector<Frame>& frames)
{
    std::vector<STestSample> samples;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        STestSample sample;
        sample.data = frames[i];
        // Times are in units of 100 ns, so 400000 is 40 ms. Frame 3 runs from 1200000 to 1600000,
        // and each sample starts where the one before stops.
        sample.start = REFERENCE_TIME(i) * 400000;
        sample.stop = sample.start + 400000;
        samples.push_back(sample);
    }
    // The harness lasts for this call only, while the filter belongs to the caller. That lets a
    // test run the same filter twice with different settings.
    CFilterHarness harness(filter);
    harness.Source()->AddStream(u"Output", {input}, samples);
    // Both types are given, which fixes the output format and size too. A test that wants the
    // filter's own choice of output connects with the input type alone.
    EXPECT_EQ(harness.Connect(&input, &output), S_OK);
    EXPECT_EQ(harness.RunToCompletion(10000), S_OK);
    std::vector<Frame> received;
    for (const SReceivedSample& sample : harness.Sink()->Samples())
        received.push_back(sample.data);
    // An ASSERT returns without a value and would not compile in a function that returns a vector,
    // so the checks here are EXPECTs and the caller gets whatever arrived.
    EXPECT_EQ(received.size(), frames.size());
    return received;
}

// A grey YUY2 frame with a bright square.
Frame GreyWithSquare(int width, int height, int x, int y, int size)
{
    Frame frame = MakeFrame(ColorYuy2, width, height, 128);
    // Only component 0 of each pixel in the square is raised. The rest keeps its fill value, so
    // the square stands out by brightness and not by colour.
    for (int row = y; row < y + size; ++row)
        for (int column = x; column < x + size; ++column)
            frame[YuvOffset(ColorYuy2, width, height, column, row, 0)] = 235;
    return frame;
}
} // namespace

TEST(MotionDetectorFilter, FindsTheMovingSquareAndFollowsItAsCorekitsConverterDoes)
{
    // A 16-pixel square moving 4 pixels right a frame, for 20 frames (0.76 s).
    const int width = 160, height = 120;
    // The last square starts at 20 + 4 * 19 = 96 and ends at 111, well inside the 160 pixels, so
    // the motion never meets the frame's edge.
    std::vector<Frame> frames;
    for (int i = 0; i < 20; ++i)
        frames.push_back(GreyWithSquare(width, height, 20 + 4 * i, 40, 16));
    const CMediaType type = VideoType(ColorYuy2, width, height);

    struct SCase
    {
        double duration;
        WORD left; // the first frame whose change is still remembered at the last: its old square's left
    };
    // The last frame is at 0.76 s. With 1.0 s every change is remembered, and the first one, at
    // frame 1, includes the square of frame 0 at 20. With 0.22 s only changes from 0.54 s on
    // count: the first is frame 14 at 0.56 s, whose old square is that of frame 13, at 20 + 52 =
    // 72.
    for (SCase c : {SCase{1.0, 20}, SCase{0.22, 20 + 4 * 13}})
    {
        SCOPED_TRACE(c.duration);
        SFilter<IMotionDetectorSettings> detector(CMotionDetectorFilter::CreateInstance);
        ASSERT_EQ(detector.settings->SetMotionDuration(c.duration), S_OK);
        // Filled with ones so that the zeros expected below must have been written by the call.
        // The order is left, right, top, bottom.
        WORD area[4] = {1, 1, 1, 1};
        detector.settings->GetMotionArea(&area[0], &area[1], &area[2], &area[3]);
        EXPECT_EQ((std::vector<WORD>(area, area + 4)), (std::vector<WORD>{0, 0, 0, 0}));

        const std::vector<Frame> output = RunFrames(detector.filter, type, type, frames);

        // Each change covers the square's old and new places: the area is their union since the first
        // change remembered, edges inclusive.
        detector.settings->GetMotionArea(&area[0], &area[1], &area[2], &area[3]);
        // The right edge is the last square's, 20 + 76 + 15 = 111. Top and bottom are 40 and 40 +
        // 16 - 1 = 55 in both cases, since the square moves only sideways.
        EXPECT_EQ((std::vector<WORD>(area, area + 4)), (std::vector<WORD>{c.left, 20 + 4 * 19 + 15, 40, 55}));

        // The reference remembers motion from frame to frame, so one converter takes all the
        // frames in order and a new one is made for each duration.
        CMotionVideoConverter reference;
        reference.SetMotionDuration(c.duration);
        // The cast comes before the division: 160 / 120 in integers would give 1 instead of 1.333.
        // Input and output get the same ratio.
        reference.SetInputAspectRatio(double(width) / height);
        reference.SetOutputAspectRatio(double(width) / height);
        reference.SetInputFormat(ColorYuy2, width, height);
        reference.SetInputImageWidth(width);
        reference.SetInputImageHeight(height);
        reference.SetOutputFormat(ColorYuy2, width, height);
        reference.SetOutputImageWidth(width);
        reference.SetOutputImageHeight(height);
        bool zoomed = false;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            Frame in = frames[i], expected(output[i].size());
            // Time is in seconds here, and i * 0.04 matches the sample starts RunFrames gives the
            // filter. Other times would make the reference forget changes at different frames and
            // so crop differently.
            ASSERT_TRUE(reference.Convert(in.data(), expected.data(), double(i) * 0.04));
            EXPECT_TRUE(output[i] == expected) << "frame " << i;
            // An input width below the frame's means that the converter reads a cropped part.
            // Without this, the comparison would also pass if neither side ever followed the
            // motion.
            zoomed = zoomed || reference.GetInputWidth() < width;
        }
        // The camera did close in on the square.
        EXPECT_TRUE(zoomed);
    }
}

// The test thread reads the area while the graph is streaming, so all four values of one reading
// must belong together.
TEST(MotionDetectorFilter, TheAreaIsReadWhileFramesComeIn)
{
    const int width = 160, height = 120;
    std::vector<STestSample> samples;
    for (int i = 0; i < 20; ++i)
    {
        STestSample sample;
        sample.data = GreyWithSquare(width, height, 20 + 4 * i, 40, 16);
        sample.start = REFERENCE_TIME(i) * 400000;
        sample.stop = sample.start + 400000;
        samples.push_back(sample);
    }
    const CMediaType type = VideoType(ColorYuy2, width, height);
    SFilter<IMotionDetectorSettings> detector(CMotionDetectorFilter::CreateInstance);
    CFilterHarness harness(detector.filter);
    // Repeating lets the 20 frames supply the 100 samples the loop below waits for.
    harness.Source()->AddStream(u"Output", {type}, samples)->SetRepeat(true);
    ASSERT_EQ(harness.Connect(&type, &type), S_OK);
    ASSERT_TRUE(SUCCEEDED(harness.Control()->Run()));
    // The square's path, or nothing yet: never a rectangle half written.
    while (harness.Sink()->SampleCount() < 100)
    {
        WORD left = 0, right = 0, top = 0, bottom = 0;
        detector.settings->GetMotionArea(&left, &right, &top, &bottom);
        // A right edge of zero means that no motion has been found yet. The square's own right
        // edge is never below 35, so the two cannot be confused.
        if (right != 0)
        {
            // These bounds are the whole path, from 20 to 96 + 15 = 111. They also hold when the
            // frames start again and the square jumps back from 96 to 20, because both places lie
            // on the path.
            EXPECT_GE(left, 20);
            EXPECT_LE(right, 111);
            EXPECT_EQ(top, 40);
            EXPECT_EQ(bottom, 55);
        }
    }
    // The source repeats its frames, so the graph is stopped here instead of being run to
    // completion.
    harness.Control()->Stop();
}

namespace
{
// Codes without an effect object give null: 0, which is no effect, and 100, which is grey from the
// scalers alone. Callers tell those two apart by the code, not by the pointer.
std::unique_ptr<CVideoEffect> MakeEffect(int code)
{
    switch (code)
    {
        case 101:
            return std::make_unique<CSepiaVideoEffect>();
        case 201:
            return std::make_unique<CSculptureVideoEffect>();
        case 200:
            return std::make_unique<CLineArtVideoEffect>();
        default:
            return nullptr;
    }
}

// One frame from one colour to another at its size, through corekit's converter; with an effect code, its
// scalers write grey (and the effect tints them).
Frame Convert(EColorFormat from, EColorFormat to, int width, int height, Frame frame, CVideoEffect* tint,
              bool grey)
{
    CVideoConverter converter;
    converter.SetInputFormat(from, WORD(width), WORD(height));
    converter.SetOutputFormat(to, WORD(width), WORD(height));
    // RGB bottom line first, as the filters' types have it.
    converter.SetInputTopDown(!IsRgbColor(from));
    converter.SetOutputTopDown(!IsRgbColor(to));
    Frame output(converter.GetOutputBufferSize());
    // Without grey this pass is the whole job. With grey the scalers are fetched and set up after
    // it, and a second pass writes the output again.
    EXPECT_TRUE(converter.Convert(frame.data(), output.data(), 0));
    if (!grey)
        return output;
    for (CVideoScaler* scaler : {converter.GetFirstScaler(), converter.GetSecondScaler()})
    {
        // There may be no second scaler: YUY2 to YUY2 needs only one, while RGB through a UYVY
        // bridge has two.
        if (!scaler)
            continue;
        // Colour goes off first and the tint is set after it, so sepia colours a grey picture.
        // With code 100 there is no tint and the picture stays grey.
        scaler->SetColor(false);
        if (tint)
            tint->SetupVideoScaler(scaler);
    }
    EXPECT_TRUE(converter.Convert(frame.data(), output.data(), 0));
    return output;
}

// Changes the frame in place. The colour, the size and the data must be set before Apply, and a
// null effect leaves the frame as it was.
void ApplyEffect(CVideoEffect* effect, EColorFormat color, int width, int height, Frame& frame)
{
    if (!effect)
        return;
    effect->SetInputColor(color);
    effect->SetOriginalWidth(WORD(width));
    effect->SetOriginalHeight(WORD(height));
    effect->SetInputData(frame.data());
    effect->Apply();
}

// What corekit's pieces make of the frame: RGB goes to grey UYVY, takes the effect there and comes back;
// YUV takes the effect first and is then scaled in grey.
Frame EffectReference(int code, EColorFormat from, EColorFormat to, int width, int height, Frame frame)
{
    // One effect object serves the whole reference: it is applied to the pixels and also sets up
    // the scalers of each conversion.
    std::unique_ptr<CVideoEffect> effect = MakeEffect(code);
    // Grey follows from the code and not from the effect object, so that code 100, which has no
    // object, still loses its colours.
    const bool grey = code != 0;
    if (IsRgbColor(from) && grey)
    {
        // Both conversions around the bridge are grey. The effect runs between them, on UYVY data.
        // RGB with code 0 does not come this way and is converted directly.
        Frame bridge = Convert(from, ColorUyvy, width, height, frame, effect.get(), true);
        ApplyEffect(effect.get(), ColorUyvy, width, height, bridge);
        return Convert(ColorUyvy, to, width, height, bridge, effect.get(), true);
    }
    // The frame was passed by value, so changing it in place leaves the caller's copy intact for
    // the next reference.
    ApplyEffect(effect.get(), from, width, height, frame);
    return Convert(from, to, width, height, frame, effect.get(), grey);
}
} // namespace

TEST(VideoEffectFilter, EveryEffectAsCorekitsPiecesMakeIt)
{
    const int width = 64, height = 48;
    struct SPair
    {
        EColorFormat from;
        EColorFormat to;
    };
    // The pairs cover YUV kept as it is, YUV turned into RGB, and RGB on both sides, so both
    // branches of EffectReference are used.
    for (SPair pair : {SPair{ColorYuy2, ColorYuy2}, {ColorYuy2, ColorRgb32}, {ColorRgb24, ColorRgb24}})
    {
        const Frame frame =
            Noise(CVideoConverter::GetBufferSize(pair.from, width, height), unsigned(pair.from));
        for (int code : {100, 101, 201, 200})
        {
            SCOPED_TRACE(std::to_string(pair.from) + " to " + std::to_string(pair.to) + ", effect " +
                         std::to_string(code));
            // A new filter for each code keeps one effect's settings out of the next. Changing the
            // code on a living filter has a test of its own.
            SFilter<IVideoEffectSettings> effect(CVideoEffectFilter::CreateInstance);
            ASSERT_EQ(effect.settings->SetVideoEffect(code), S_OK);
            int stored = 0;
            effect.settings->GetVideoEffect(&stored);
            EXPECT_EQ(stored, code);
            const std::vector<Frame> output = RunFrames(effect.filter, VideoType(pair.from, width, height),
                                                        VideoType(pair.to, width, height), {frame});
            ASSERT_EQ(output.size(), 1u);
            const Frame expected = EffectReference(code, pair.from, pair.to, width, height, frame);
            EXPECT_TRUE(output[0] == expected);
            // Not the picture as it came: the effect is there.
            EXPECT_FALSE(output[0] == EffectReference(0, pair.from, pair.to, width, height, frame));
        }
    }
}

TEST(VideoEffectFilter, ANewCodeAppliesFromTheNextRunWithNothingOfTheLast)
{
    const int width = 32, height = 16;
    const Frame frame = Noise(CVideoConverter::GetBufferSize(ColorYuy2, width, height), 7);
    const CMediaType type = VideoType(ColorYuy2, width, height);
    struct SCase
    {
        int first;
        int second;
    };
    // Sculpture to line art; sepia to none, whose colours come back untinted.
    for (SCase c : {SCase{201, 200}, {101, 0}, {100, 101}})
    {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        // The same filter goes through both runs, so anything the first effect left behind in it
        // would show in the second comparison.
        SFilter<IVideoEffectSettings> effect(CVideoEffectFilter::CreateInstance);
        effect.settings->SetVideoEffect(c.first);
        EXPECT_TRUE(RunFrames(effect.filter, type, type, {frame})[0] ==
                    EffectReference(c.first, ColorYuy2, ColorYuy2, width, height, frame));
        // Set between two runs, while no graph is running. The next RunFrames connects the filter
        // again, and the new code must apply from there.
        effect.settings->SetVideoEffect(c.second);
        EXPECT_TRUE(RunFrames(effect.filter, type, type, {frame})[0] ==
                    EffectReference(c.second, ColorYuy2, ColorYuy2, width, height, frame));
    }

    // The sensitivity is the effects' own.
    SFilter<IVideoEffectSettings> effect(CVideoEffectFilter::CreateInstance);
    effect.settings->SetSensitivity(9);
    unsigned char sensitivity = 0;
    effect.settings->GetSensitivity(&sensitivity);
    // The 9 set above is not kept: the getter still reports 5.
    EXPECT_EQ(sensitivity, 5);
}

TEST(EffectVideoConverter, LeavesTheInputFrameAsItCame)
{
    // YUV input takes the effect before it is scaled; RGB input in its UYVY bridge.
    for (EColorFormat color : {ColorYuy2, ColorRgb24})
    {
        SCOPED_TRACE(color);
        CEffectVideoConverter converter;
        converter.SetVideoEffect(201);
        converter.SetInputFormat(color, 32, 16);
        converter.SetOutputFormat(color, 32, 16);
        const Frame frame = Noise(CVideoConverter::GetBufferSize(color, 32, 16), 3);
        // Convert takes a pointer it could write through, so it works on a copy and the untouched
        // frame is there to compare with.
        Frame input = frame, output(converter.GetOutputBufferSize());
        ASSERT_TRUE(converter.Convert(input.data(), output.data(), 0));
        EXPECT_TRUE(input == frame);
        ASSERT_NE(converter.GetEffect(), nullptr);
        // RGB goes to UYVY and back, which takes two scalers, the second one reading UYVY. YUY2 to
        // YUY2 takes one.
        ASSERT_EQ(converter.GetSecondScaler() != nullptr, color == ColorRgb24);
        if (converter.GetSecondScaler())
        {
            EXPECT_EQ(converter.GetSecondScaler()->GetInputColor(), ColorUyvy);
        }
    }
    // Grey scale is the scalers' alone.
    CEffectVideoConverter converter;
    converter.SetVideoEffect(100);
    converter.SetInputFormat(ColorYuy2, 32, 16);
    converter.SetOutputFormat(ColorYuy2, 32, 16);
    // YUY2 has two bytes a pixel, so the frame is 32 * 16 * 2 = 1024 bytes.
    Frame input = Noise(32 * 16 * 2, 4), output(converter.GetOutputBufferSize());
    ASSERT_TRUE(converter.Convert(input.data(), output.data(), 0));
    EXPECT_EQ(converter.GetEffect(), nullptr);
}

TEST(VideoScalerFilter, CopiesTheRectanglesSetBeforeConnectingAsCorekitsConverterDoes)
{
    // Unset, the output frame is 320 x 240.
    {
        SFilter<IVideoScalerSettings> scaler(CVideoScalerFilter::CreateInstance);
        CFilterHarness harness(scaler.filter);
        const CMediaType input = VideoType(ColorYuy2, 176, 144);
        // No samples are needed, since this part only connects the pins and never runs the graph.
        harness.Source()->AddStream(u"Output", {input}, {});
        // The output type is left out, so the filter proposes its own, and the size read from the
        // connection is its default.
        ASSERT_EQ(harness.Connect(&input), S_OK);
        IPin* out = FindFilterPin(scaler.filter, PINDIR_OUTPUT);
        AM_MEDIA_TYPE connected{};
        ASSERT_EQ(out->ConnectionMediaType(&connected), S_OK);
        // CMediaType makes its own copy of the format block, so the block the pin allocated must
        // still be freed.
        CMediaType type(connected);
        FreeMediaType(connected);
        out->Release();
        unsigned short width = 0, height = 0;
        UDirectShowUtils::GetVideoSize(&type, width, height);
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 240);
    }

    struct SCase
    {
        EColorFormat from;
        EColorFormat to;
    };
    for (SCase c : {SCase{ColorYuy2, ColorYuy2}, {ColorRgb24, ColorYv12}})
    {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        SFilter<IVideoScalerSettings> scaler(CVideoScalerFilter::CreateInstance);
        // The frame size first: it makes the whole frame the output rectangle.
        const WORD settings[10] = {16, 8, 128, 96, 8, 4, 144, 112, 160, 120};
        scaler.settings->SetTargetWidth(settings[8]);
        scaler.settings->SetTargetHeight(settings[9]);
        // Both rectangles fit their frames, or they would be replaced by the whole frame. The
        // input ends at 16 + 128 = 144 of 176 and 8 + 96 = 104 of 144, the output at 8 + 144 = 152
        // of 160 and 4 + 112 = 116 of 120.
        scaler.settings->SetInputX(settings[0]);
        scaler.settings->SetInputY(settings[1]);
        scaler.settings->SetInputWidth(settings[2]);
        scaler.settings->SetInputHeight(settings[3]);
        scaler.settings->SetOutputX(settings[4]);
        scaler.settings->SetOutputY(settings[5]);
        scaler.settings->SetOutputWidth(settings[6]);
        scaler.settings->SetOutputHeight(settings[7]);
        const Frame frame = Noise(CVideoConverter::GetBufferSize(c.from, 176, 144), 11);
        const std::vector<Frame> output =
            RunFrames(scaler.filter, VideoType(c.from, 176, 144), VideoType(c.to, 160, 120), {frame});

        // Read after the run, so this shows that connecting and streaming left all ten values as
        // they were set.
        WORD kept[10] = {};
        scaler.settings->GetInputX(&kept[0]);
        scaler.settings->GetInputY(&kept[1]);
        scaler.settings->GetInputWidth(&kept[2]);
        scaler.settings->GetInputHeight(&kept[3]);
        scaler.settings->GetOutputX(&kept[4]);
        scaler.settings->GetOutputY(&kept[5]);
        scaler.settings->GetOutputWidth(&kept[6]);
        scaler.settings->GetOutputHeight(&kept[7]);
        scaler.settings->GetTargetWidth(&kept[8]);
        scaler.settings->GetTargetHeight(&kept[9]);
        EXPECT_EQ(std::vector<WORD>(kept, kept + 10), std::vector<WORD>(settings, settings + 10));

        // The reference gets its formats and image sizes before its rectangles, the same order in
        // which the filter's settings are made.
        CVideoConverter reference;
        reference.SetInputFormat(c.from, 176, 144);
        reference.SetInputImageWidth(176);
        reference.SetInputImageHeight(144);
        reference.SetInputTopDown(!IsRgbColor(c.from));
        reference.SetOutputFormat(c.to, 160, 120);
        reference.SetOutputImageWidth(160);
        reference.SetOutputImageHeight(120);
        reference.SetOutputTopDown(!IsRgbColor(c.to));
        reference.SetInputX(16);
        reference.SetInputY(8);
        reference.SetInputWidth(128);
        reference.SetInputHeight(96);
        reference.SetOutputX(8);
        reference.SetOutputY(4);
        reference.SetOutputWidth(144);
        reference.SetOutputHeight(112);
        Frame in = frame, expected(reference.GetOutputBufferSize());
        ASSERT_TRUE(reference.Convert(in.data(), expected.data(), 0));
        ASSERT_EQ(output.size(), 1u);
        EXPECT_TRUE(output[0] == expected);
    }

    // A rectangle the new frame cannot hold gives way to the whole frame.
    SFilter<IVideoScalerSettings> scaler(CVideoScalerFilter::CreateInstance);
    // The rectangle would end at 100 + 100 = 200, but the frame connected below is only 64 pixels
    // wide, so x returns to 0 and the width becomes 64.
    scaler.settings->SetInputX(100);
    scaler.settings->SetInputWidth(100);
    scaler.settings->SetInputHeight(100);
    const CMediaType small = VideoType(ColorYuy2, 64, 48);
    RunFrames(scaler.filter, small, VideoType(ColorYuy2, 320, 240), {Noise(64 * 48 * 2, 5)});
    // Starting values differ from the expected 0 and 64, so a getter that wrote nothing would fail
    // the checks.
    WORD x = 1, width = 0;
    scaler.settings->GetInputX(&x);
    scaler.settings->GetInputWidth(&width);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(width, 64);
}

TEST(EffectFilters, EachNamesItsPages)
{
    struct SCase
    {
        LPFNNewCOMObject create;
        std::vector<CLSID> pages;
    };
    const SCase cases[] = {
        {CMotionDetectorFilter::CreateInstance,
         {CLSID_ColorPropertyPage, CLSID_ScalingPropertyPage, CLSID_VideoSizePropertyPage,
          CLSID_MotionDetectionPropertyPage}},
        {CVideoEffectFilter::CreateInstance,
         {CLSID_ColorPropertyPage, CLSID_ScalingPropertyPage, CLSID_VideoSizePropertyPage,
          CLSID_VideoEffectPropertyPage}},
        {CVideoScalerFilter::CreateInstance, {CLSID_ColorPropertyPage, CLSID_VideoSpecifyPropertyPage}},
    };
    for (const SCase& c : cases)
    {
        // Here the settings interface is ISpecifyPropertyPages, so making the filter already
        // depends on its offering pages. The lists are compared as vectors, which makes the order
        // of the pages count too.
        SFilter<ISpecifyPropertyPages> filter(c.create);
        EXPECT_EQ(filtertesting::NamedPages(filter.filter), c.pages);
    }
}
