// The still pictures source rendering a list of the test pictures: one sample per slide stamped with the
// slide's interval, the end at the first picture that cannot be drawn, its settings and its module.

#include "filters/common/testing/FilterTesting.h"
#include "filters/stillfilter/stillfilter.h"
#include "filters/stillfilter/StillPicturesFilter.h"
#include "graphkit/DirectShowUtils.h"

#include "com/ClassRegistry.h"
#include "com/OleCtl.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace filtertesting;

namespace
{
std::string Picture(const char* name)
{
    return std::string(FELDANA_TEST_PICTURES) + "/" + name;
}

class StillPicturesTest : public ::testing::Test
{
protected:
    StillPicturesTest()
    {
        HRESULT hr = S_OK;
        CUnknown* made = CStillPicturesFilter::CreateInstance(nullptr, &hr);
        made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&mFilter));
        mFilter->QueryInterface(IID_PPV_ARGS(&mStills));
    }
    ~StillPicturesTest() override
    {
        mStills->Release();
        mFilter->Release();
    }

    // The slides delivered in one run of a graph, and whether the stream ended.
    std::vector<SReceivedSample> Run(int* ends = nullptr)
    {
        CFilterHarness harness(mFilter);
        EXPECT_EQ(harness.Connect(), S_OK);
        EXPECT_EQ(harness.RunToCompletion(10000), S_OK);
        if (ends)
            *ends = harness.Sink()->EndOfStreamCount();
        return harness.Sink()->Samples();
    }

    IBaseFilter* mFilter = nullptr;
    IStillPictures* mStills = nullptr;
};

// The colour of a pixel of a 32-bit frame stored bottom line first.
COLORREF PixelOf(const SReceivedSample& frame, int width, int height, int x, int y)
{
    const BYTE* p = frame.data.data() + (size_t(height - 1 - y) * width + x) * 4;
    return RGB(p[2], p[1], p[0]);
}
// Equal but for a compressed picture's noise.
bool Near(COLORREF a, COLORREF b)
{
    auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}
} // namespace

TEST_F(StillPicturesTest, EachSlideIsOneSampleOverItsInterval)
{
    mStills->SetWidth(64);
    mStills->SetHeight(48);
    mStills->AddFile(Picture("quadrants.png").c_str(), 2.0, 0.0);
    mStills->AddFile(Picture("quadrants.jpg").c_str(), 3.0, 0.0);
    mStills->AddFile(Picture("quadrants.gif").c_str(), 5.0, 4.0 / 3.0);
    int ends = 0;
    std::vector<SReceivedSample> slides = Run(&ends);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(slides.size(), 3u);
    const REFERENCE_TIME times[3][2] = {{0, 20000000}, {20000000, 50000000}, {50000000, 100000000}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(slides[i].start, times[i][0]);
        EXPECT_EQ(slides[i].stop, times[i][1]);
        EXPECT_FALSE(slides[i].discontinuity);
        ASSERT_EQ(slides[i].data.size(), size_t(64 * 48 * 4));
        // Red top left, green top right, blue bottom left, as the pictures are; the square pictures of their
        // own aspect ratio stand between black bars in the 4:3 frame.
        EXPECT_TRUE(Near(PixelOf(slides[i], 64, 48, 16, 8), RGB(255, 0, 0))) << i;
        EXPECT_TRUE(Near(PixelOf(slides[i], 64, 48, 40, 8), RGB(0, 255, 0))) << i;
        EXPECT_TRUE(Near(PixelOf(slides[i], 64, 48, 16, 40), RGB(0, 0, 255))) << i;
        EXPECT_TRUE(Near(PixelOf(slides[i], 64, 48, 2, 10), i < 2 ? RGB(0, 0, 0) : RGB(255, 0, 0))) << i;
    }

    // A second run starts at the first slide again.
    slides = Run();
    ASSERT_EQ(slides.size(), 3u);
    EXPECT_EQ(slides[0].start, 0);
}

TEST_F(StillPicturesTest, TheStreamEndsAtTheFirstSlideThatCannotBeDrawn)
{
    int ends = 0;
    EXPECT_TRUE(Run(&ends).empty());
    EXPECT_EQ(ends, 1);

    mStills->AddFile(Picture("quadrants.bmp").c_str(), 1.0, 0.0);
    mStills->AddFile("/nonexistent/slide.png", 1.0, 0.0);
    mStills->AddFile(Picture("quadrants.png").c_str(), 1.0, 0.0);
    std::vector<SReceivedSample> slides = Run(&ends);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_EQ(slides[0].stop, 10000000);
}

TEST_F(StillPicturesTest, TheFirstOfferedTypeIsThe640By480FrameAtTenFramesASecond)
{
    IPin* pin = FindFilterPin(mFilter, PINDIR_OUTPUT);
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(pin->EnumMediaTypes(&types), S_OK);
    AM_MEDIA_TYPE* first = nullptr;
    ASSERT_EQ(types->Next(1, &first, nullptr), S_OK);
    EXPECT_EQ(UDirectShowUtils::GetColorFormat(first), ColorRgb32);
    ASSERT_EQ(first->formattype, FORMAT_VideoInfo);
    const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(first->pbFormat);
    EXPECT_EQ(info->bmiHeader.biWidth, 640);
    EXPECT_EQ(info->bmiHeader.biHeight, 480);
    EXPECT_EQ(info->AvgTimePerFrame, 1000000);
    EXPECT_EQ(info->dwBitRate, DWORD(640 * 480 * 4 * 10 * 8));
    DeleteMediaType(first);
    types->Release();
    pin->Release();

    // The pin has no pages to name.
    ISpecifyPropertyPages* pages = nullptr;
    EXPECT_EQ(mFilter->QueryInterface(IID_PPV_ARGS(&pages)), E_NOINTERFACE);
}

TEST_F(StillPicturesTest, SlidePathsOfAnyLengthComeBackWhole)
{
    const std::string longPath = "/slides/" + std::string(1200, 'p') + ".png";
    mStills->AddFile(Picture("quadrants.png").c_str(), 2.5, 0.0);
    mStills->AddFile(longPath.c_str(), 1.0, 16.0 / 9.0);
    int count = 0;
    mStills->GetFileCount(&count);
    EXPECT_EQ(count, 2);

    double duration = 0, aspect = 0;
    ULONG size = 16;
    std::vector<char> path(16, 'x');
    // Too small: nothing written, and the size the path needs.
    EXPECT_EQ(mStills->GetFile(1, path.data(), &size, &duration, &aspect), S_FALSE);
    EXPECT_EQ(size, ULONG(longPath.size() + 1));
    EXPECT_EQ(path[0], 'x');
    path.resize(size);
    EXPECT_EQ(mStills->GetFile(1, path.data(), &size, &duration, &aspect), S_OK);
    EXPECT_EQ(std::string(path.data()), longPath);
    EXPECT_EQ(duration, 1.0);
    EXPECT_EQ(aspect, 16.0 / 9.0);

    EXPECT_EQ(mStills->GetFile(2, path.data(), &size, &duration, &aspect), E_FAIL);
    EXPECT_EQ(mStills->GetFile(0, path.data(), &size, nullptr, &aspect), E_POINTER);
    EXPECT_EQ(mStills->GetFile(0, path.data(), nullptr, &duration, &aspect), E_POINTER);
    EXPECT_EQ(mStills->GetFileCount(nullptr), E_POINTER);
    EXPECT_EQ(mStills->AddFile(nullptr, 1.0, 0.0), E_POINTER);
    mStills->Reset();
    mStills->GetFileCount(&count);
    EXPECT_EQ(count, 0);
}

TEST(StillFilterModule, RegistersTheSourceForCreationByIdentifier)
{
    CRegistryHome home;
    ASSERT_EQ(home.Register("stillfilter"), 0);
    const std::string key = "CLSID\\" + com::GuidToText(CLSID_StillPicturesFilter);
    EXPECT_EQ(home.ClassText(key), "Ostrel Still Pictures");
    EXPECT_TRUE(home.HasClassKey(key + "\\Pins\\Output\\Types\\" + com::GuidToText(MEDIATYPE_Video) + "\\" +
                                 com::GuidToText(GUID_NULL)));
    IStillPictures* stills = nullptr;
    ASSERT_EQ(
        CoCreateInstance(CLSID_StillPicturesFilter, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&stills)),
        S_OK);
    WORD width = 0;
    stills->GetWidth(&width);
    EXPECT_EQ(width, 640);
    stills->Release();
}
