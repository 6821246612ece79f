// The noise reducer between the harness's test source and sink: impulses in the luminance of a frame
// removed where the type's target rectangle is, against corekit's reducer over the same area, and frames
// it leaves alone.

#include "filters/common/testing/FilterTesting.h"
#include "filters/timingfilters/NoiceReducerFilter.h"
#include "graphkit/DirectShowUtils.h"

#include "corekit/tests/VideoTestFrames.h"

#include <gtest/gtest.h>

using namespace videotest;

namespace
{
const int kWidth = 64, kHeight = 32;

CMediaType Yuy2Type(RECT target, int width = kWidth, int height = kHeight)
{
    CMediaType type(&MEDIATYPE_Video);
    UDirectShowUtils::MakeVideoInfo(&type, ColorYuy2, true, WORD(width), WORD(height));
    reinterpret_cast<VIDEOINFOHEADER*>(type.Format())->rcTarget = target;
    return type;
}

// Luminance 100 with bright single pixels.
Frame WithImpulses(std::initializer_list<std::pair<int, int>> points, int width = kWidth,
                   int height = kHeight)
{
    Frame frame = MakeFrame(ColorYuy2, width, height, 128);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[YuvOffset(ColorYuy2, width, height, x, y, 0)] = 100;
    for (auto [x, y] : points)
        frame[YuvOffset(ColorYuy2, width, height, x, y, 0)] = 200;
    return frame;
}

Frame Reduce(const CMediaType& type, const Frame& frame, size_t length)
{
    IBaseFilter* filter = nullptr;
    HRESULT hr = S_OK;
    CNoiceReducerFilter::CreateInstance(nullptr, &hr)
        ->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    Frame output;
    {
        CFilterHarness harness(filter);
        STestSample sample;
        sample.data.assign(frame.begin(), frame.begin() + std::ptrdiff_t(length));
        harness.Source()->AddStream(u"Output", {type}, {sample});
        EXPECT_EQ(harness.Connect(&type), S_OK);
        EXPECT_EQ(harness.RunToCompletion(5000), S_OK);
        const std::vector<SReceivedSample> received = harness.Sink()->Samples();
        EXPECT_EQ(received.size(), 1u);
        if (!received.empty())
            output = received[0].data;
    }
    filter->Release();
    return output;
}
} // namespace

TEST(NoiceReducer, RemovesImpulsesInTheTargetRectangleWhereItIs)
{
    struct SCase
    {
        const char* name;
        RECT target;
        RECT area; // where corekit's reducer works
        bool inside;
        bool outside;
    };
    const SCase cases[] = {
        {"no rectangle: the whole bitmap", {0, 0, 0, 0}, {0, 0, kWidth, kHeight}, true, true},
        {"a rectangle inside", {16, 8, 48, 24}, {16, 8, 48, 24}, true, false},
        {"a rectangle reaching out of the bitmap: the whole",
         {32, 16, 96, 48},
         {0, 0, kWidth, kHeight},
         true,
         true},
    };
    // One impulse inside the rectangle, one before it: where a rectangle at the frame's start would be.
    const Frame frame = WithImpulses({{20, 12}, {5, 5}});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Frame output = Reduce(Yuy2Type(c.target), frame, frame.size());
        ASSERT_EQ(output.size(), frame.size());
        EXPECT_EQ(output[YuvOffset(ColorYuy2, kWidth, kHeight, 20, 12, 0)], c.inside ? 100 : 200);
        EXPECT_EQ(output[YuvOffset(ColorYuy2, kWidth, kHeight, 5, 5, 0)], c.outside ? 100 : 200);

        Frame expected = frame;
        CNoiceReducer reducer;
        reducer.SetInputColor(ColorYuy2);
        reducer.SetInputX(WORD(c.area.left));
        reducer.SetInputY(WORD(c.area.top));
        reducer.SetInputWidth(WORD(c.area.right - c.area.left));
        reducer.SetInputHeight(WORD(c.area.bottom - c.area.top));
        reducer.SetInputImageWidth(kWidth);
        reducer.SetInputImageHeight(kHeight);
        reducer.SetInputData(expected.data());
        reducer.Process();
        EXPECT_TRUE(output == expected);
    }
}

TEST(NoiceReducer, LeavesFramesItCannotWorkOnAsTheyCame)
{
    // Too small for a pixel with four neighbours; a sample shorter than its frame; no format block.
    const Frame tiny = WithImpulses({{0, 0}}, 2, 2);
    EXPECT_TRUE(Reduce(Yuy2Type({0, 0, 0, 0}, 2, 2), tiny, tiny.size()) == tiny);
    const Frame frame = WithImpulses({{20, 12}});
    const Frame half(frame.begin(), frame.begin() + std::ptrdiff_t(frame.size() / 2));
    EXPECT_TRUE(Reduce(Yuy2Type({0, 0, 0, 0}), frame, half.size()) == half);
    CMediaType bare(&MEDIATYPE_Video);
    bare.SetSubtype(&MEDIASUBTYPE_YUY2);
    EXPECT_TRUE(Reduce(bare, frame, frame.size()) == frame);
}
