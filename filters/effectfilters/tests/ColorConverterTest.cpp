// The colour converter between the harness's test source and sink: the types it offers for each input,
// its output against corekit's automatic converter on the same frame for every pair of colours in the
// three scaling modes, the size and aspect settings, and a conversion that fails.

#include "filters/common/testing/FilterTesting.h"
#include "filters/effectfilters/ColorConverterFilter.h"
#include "filters/effectfilters/effectfilters.h"
#include "graphkit/DirectShowUtils.h"

#include "com/TaskMemory.h"
#include "corekit/AutoVideoConverter.h"
#include "corekit/ColorPreference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

namespace
{
// Every colour a video type can describe.
const EColorFormat kColors[] = {ColorRgb555, ColorRgb565, ColorRgb24, ColorRgba32, ColorRgb32, ColorAyuv,
                                ColorUyvy,   ColorYuy2,   ColorYvyu,  ColorIyuv,   ColorYv12,  ColorYvu9};

CMediaType VideoType(EColorFormat color, unsigned short width, unsigned short height, bool topDown = false,
                     bool videoInfo2 = false)
{
    CMediaType type(&MEDIATYPE_Video);
    if (videoInfo2)
        UDirectShowUtils::MakeVideoInfo2(&type, color, topDown, width, height);
    else
        UDirectShowUtils::MakeVideoInfo(&type, color, topDown, width, height);
    // A frame rate, as decoders give it.
    if (*type.FormatType() == FORMAT_VideoInfo)
        reinterpret_cast<VIDEOINFOHEADER*>(type.Format())->AvgTimePerFrame = 400000;
    return type;
}

std::vector<BYTE> NoiseFrame(size_t size, uint32_t seed)
{
    std::vector<BYTE> frame(size);
    for (BYTE& byte : frame)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = BYTE(seed >> 24);
    }
    return frame;
}

struct SSettings
{
    const char* name;
    bool autoSize;
    WORD width;
    WORD height;
    double inputAspect;  // 0: the stream's
    double outputAspect; // 0: the input's
    TVideoScaling scaling;
};

const SSettings kSizeFit = {"size-fit", false, 48, 32, 4.0 / 3.0, 16.0 / 9.0, VideoScalingScaleToFit};
const SSettings kLetterBox = {"letter-box", true, 0, 0, 16.0 / 9.0, 4.0 / 3.0, VideoScalingLetterBox};
const SSettings kPanScan = {"pan-and-scan", false, 80, 40, 4.0 / 3.0, 16.0 / 9.0, VideoScalingPanScan};

class ColorConverterTest : public ::testing::Test
{
protected:
    ColorConverterTest()
    {
        HRESULT hr = S_OK;
        CUnknown* made = CColorConverterFilter::CreateInstance(nullptr, &hr);
        mConverter = static_cast<CColorConverterFilter*>(made);
        made->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&mFilter));
        mFilter->QueryInterface(IID_PPV_ARGS(&mSettings));
    }
    ~ColorConverterTest() override
    {
        mSettings->Release();
        mFilter->Release();
    }

    // As the graph runtime sets them, before the pins connect.
    void Apply(const SSettings& settings)
    {
        mSettings->SetAutoSize(settings.autoSize);
        if (!settings.autoSize)
        {
            mSettings->SetWidth(settings.width);
            mSettings->SetHeight(settings.height);
        }
        mSettings->SetUseStreamAspectRatio(settings.inputAspect == 0);
        if (settings.inputAspect != 0)
            mSettings->SetInputAspectRatio(settings.inputAspect);
        mSettings->SetUseInputAspectRatio(settings.outputAspect == 0);
        if (settings.outputAspect != 0)
            mSettings->SetOutputAspectRatio(settings.outputAspect);
        mSettings->SetVideoScaling(settings.scaling);
    }

    // The output types the filter offers once the input is connected.
    std::vector<CMediaType> Offered(CFilterHarness& harness, const CMediaType& input)
    {
        std::vector<CMediaType> types;
        harness.Source()->AddStream(u"Output", {input}, {});
        IPin* sourceOut = FindFilterPin(harness.Source(), PINDIR_OUTPUT);
        IPin* filterIn = FindFilterPin(mFilter, PINDIR_INPUT);
        IPin* filterOut = FindFilterPin(mFilter, PINDIR_OUTPUT);
        harness.Graph()->AddFilter(harness.Source(), u"Source");
        harness.Graph()->AddFilter(mFilter, u"Converter");
        EXPECT_EQ(harness.Graph()->ConnectDirect(sourceOut, filterIn, &input), S_OK);
        IEnumMediaTypes* list = nullptr;
        filterOut->EnumMediaTypes(&list);
        AM_MEDIA_TYPE* type = nullptr;
        while (list && list->Next(1, &type, nullptr) == S_OK)
        {
            types.emplace_back(*type);
            DeleteMediaType(type);
        }
        if (list)
            list->Release();
        filterOut->Release();
        filterIn->Release();
        sourceOut->Release();
        return types;
    }

    CColorConverterFilter* mConverter = nullptr;
    IBaseFilter* mFilter = nullptr;
    IVideoSizeSettings* mSettings = nullptr;
};

// What corekit's automatic converter makes of the frame with the settings and the two types.
std::vector<BYTE> Reference(const SSettings& settings, const CMediaType& input, const CMediaType& output,
                            std::vector<BYTE> frame)
{
    CAutoVideoConverter converter;
    converter.SetVideoScaling(settings.scaling);
    const auto* in = reinterpret_cast<const VIDEOINFOHEADER*>(input.Format());
    const BITMAPINFOHEADER& outHeader = *reinterpret_cast<const BITMAPINFOHEADER*>(
        output.Format() + (*output.FormatType() == FORMAT_VideoInfo2 ? offsetof(VIDEOINFOHEADER2, bmiHeader)
                                                                     : offsetof(VIDEOINFOHEADER, bmiHeader)));
    const LONG inHeight = std::abs(in->bmiHeader.biHeight), outHeight = std::abs(outHeader.biHeight);
    const EColorFormat inColor = UDirectShowUtils::GetColorFormat(&input);
    const EColorFormat outColor = UDirectShowUtils::GetColorFormat(&output);
    const double stream = double(in->bmiHeader.biWidth) / inHeight;
    converter.SetInputAspectRatio(settings.inputAspect != 0 ? settings.inputAspect : stream);
    converter.SetOutputAspectRatio(settings.outputAspect != 0 ? settings.outputAspect
                                                              : converter.GetInputAspectRatio());
    converter.SetInputFormat(inColor, WORD(in->bmiHeader.biWidth), WORD(inHeight));
    converter.SetInputImageWidth(WORD(in->bmiHeader.biWidth));
    converter.SetInputImageHeight(WORD(inHeight));
    converter.SetInputTopDown(IsRgbColor(inColor) ? in->bmiHeader.biHeight < 0 : true);
    converter.SetOutputFormat(outColor, WORD(outHeader.biWidth), WORD(outHeight));
    converter.SetOutputImageWidth(WORD(outHeader.biWidth));
    converter.SetOutputImageHeight(WORD(outHeight));
    converter.SetOutputTopDown(IsRgbColor(outColor) ? outHeader.biHeight < 0 : true);
    std::vector<BYTE> converted(converter.GetOutputBufferSize());
    EXPECT_TRUE(converter.Convert(frame.data(), converted.data(), 0.0));
    return converted;
}
} // namespace

TEST_F(ColorConverterTest, ConvertsEveryOfferedPairAsCorekitsConverterDoes)
{
    int pairs = 0;
    for (const SSettings& settings : {kSizeFit, kLetterBox, kPanScan})
    {
        for (EColorFormat inputColor : kColors)
        {
            SCOPED_TRACE(std::string(settings.name) + " from " + std::to_string(inputColor));
            const CMediaType input = VideoType(inputColor, 64, 48);
            std::vector<CMediaType> offered;
            {
                Apply(settings);
                CFilterHarness probe(mFilter);
                offered = Offered(probe, input);
            }
            if (offered.empty())
            {
                // The colour tables give this input no output colour at all.
                EColorFormat color = ColorNone;
                bool topDown = false, videoInfo2 = false;
                EXPECT_FALSE(
                    UColorPreference::GetPreferedColor(ColorNone, inputColor, 0, color, topDown, videoInfo2));
                continue;
            }
            // Each colour in each row order once; the two header kinds carry the same pixels.
            std::set<std::pair<EColorFormat, bool>> seen;
            for (const CMediaType& output : offered)
            {
                const EColorFormat outputColor = UDirectShowUtils::GetColorFormat(&output);
                const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(
                    output.Format() + (*output.FormatType() == FORMAT_VideoInfo2
                                           ? offsetof(VIDEOINFOHEADER2, bmiHeader)
                                           : offsetof(VIDEOINFOHEADER, bmiHeader)));
                if (!seen.insert({outputColor, header->biHeight < 0}).second)
                    continue;
                SCOPED_TRACE("to " + std::to_string(outputColor) + (header->biHeight < 0 ? " top-down" : ""));
                Apply(settings);
                CFilterHarness harness(mFilter);
                const std::vector<BYTE> frame = NoiseFrame(CVideoConverter::GetBufferSize(inputColor, 64, 48),
                                                           uint32_t(inputColor * 131 + outputColor));
                STestSample sample;
                sample.data = frame;
                sample.start = 0;
                sample.stop = 400000;
                harness.Source()->AddStream(u"Output", {input}, {sample});
                ASSERT_EQ(harness.Connect(&input, &output), S_OK);
                ASSERT_EQ(harness.RunToCompletion(5000), S_OK);
                std::vector<SReceivedSample> received = harness.Sink()->Samples();
                ASSERT_EQ(received.size(), 1u);
                EXPECT_TRUE(received[0].data == Reference(settings, input, output, frame));
                EXPECT_EQ(received[0].start, 0);
                EXPECT_EQ(received[0].stop, 400000);
                ++pairs;
            }
        }
    }
    EXPECT_GT(pairs, 3 * 11 * 12);
}

TEST_F(ColorConverterTest, DefaultsChangeOnlyTheColourInTheOrderOfItsPreferences)
{
    for (EColorFormat inputColor : {ColorYv12, ColorRgb24})
    {
        CFilterHarness harness(mFilter);
        std::vector<CMediaType> offered = Offered(harness, VideoType(inputColor, 176, 144));
        for (size_t i = 0; i < offered.size(); ++i)
        {
            EColorFormat color = ColorNone;
            bool topDown = false, videoInfo2 = false;
            ASSERT_TRUE(UColorPreference::GetPreferedColor(ColorNone, inputColor, int(i), color, topDown,
                                                           videoInfo2));
            EXPECT_EQ(UDirectShowUtils::GetColorFormat(&offered[i]), color);
            EXPECT_EQ(*offered[i].FormatType() == FORMAT_VideoInfo2, videoInfo2);
            unsigned short width = 0, height = 0;
            UDirectShowUtils::GetVideoSize(&offered[i], width, height);
            EXPECT_EQ(width, 176);
            EXPECT_EQ(height, 144);
            // The input's frame rate goes on; a second header carries the input's own aspect.
            const REFERENCE_TIME frameTime =
                videoInfo2 ? reinterpret_cast<const VIDEOINFOHEADER2*>(offered[i].Format())->AvgTimePerFrame
                           : reinterpret_cast<const VIDEOINFOHEADER*>(offered[i].Format())->AvgTimePerFrame;
            EXPECT_EQ(frameTime, 400000);
            if (videoInfo2)
            {
                const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(offered[i].Format());
                EXPECT_EQ(info->dwPictAspectRatioX, 122u);
                EXPECT_EQ(info->dwPictAspectRatioY, 100u);
            }
        }
        // Past the last preferred colour there are no more types.
        CMediaType beyond;
        EXPECT_EQ(mConverter->GetMediaType(int(offered.size()), &beyond), VFW_S_NO_MORE_ITEMS);
        EXPECT_EQ(mConverter->GetMediaType(-1, &beyond), E_INVALIDARG);
    }
}

TEST_F(ColorConverterTest, TheSizeIsTheStreamsUntilOneIsSet)
{
    WORD width = 0;
    mSettings->SetWidth(640);
    mSettings->GetWidth(&width);
    EXPECT_EQ(width, 320);
    mSettings->SetAutoSize(false);
    mSettings->SetWidth(640);
    mSettings->SetHeight(360);
    mSettings->GetWidth(&width);
    EXPECT_EQ(width, 640);

    // Set while the input is connected (the preview's order): switching the automatic size on reads the
    // stream again. A type without a target rectangle has the bitmap's size, whichever its row order.
    CMediaType input = VideoType(ColorRgb24, 160, 120, true);
    reinterpret_cast<VIDEOINFOHEADER*>(input.Format())->rcTarget = {0, 0, 0, 0};
    CFilterHarness harness(mFilter);
    std::vector<CMediaType> offered = Offered(harness, input);
    unsigned short outputWidth = 0, outputHeight = 0;
    UDirectShowUtils::GetVideoSize(&offered.front(), outputWidth, outputHeight);
    EXPECT_EQ(outputWidth, 640);
    EXPECT_EQ(outputHeight, 360);
    mSettings->SetAutoSize(true);
    mSettings->GetWidth(&width);
    EXPECT_EQ(width, 160);
    mSettings->GetHeight(&width);
    EXPECT_EQ(width, 120);

    // The output must have the size decided: the input's while it is automatic.
    CMediaType other = VideoType(ColorRgb32, 320, 240);
    EXPECT_EQ(mConverter->CheckTransform(&input, &other), E_FAIL);
    CMediaType same = VideoType(ColorRgb32, 160, 120);
    EXPECT_EQ(mConverter->CheckTransform(&input, &same), S_OK);
}

TEST_F(ColorConverterTest, AspectRatiosComeFromTheStreamOrTheSettings)
{
    // A second header's picture aspect is the stream's aspect ratio.
    CMediaType wide = VideoType(ColorYuy2, 720, 576, false, true);
    auto* info = reinterpret_cast<VIDEOINFOHEADER2*>(wide.Format());
    info->dwPictAspectRatioX = 16;
    info->dwPictAspectRatioY = 9;
    {
        CFilterHarness harness(mFilter);
        Offered(harness, wide);
        double aspect = 0;
        mSettings->GetInputAspectRatio(&aspect);
        EXPECT_DOUBLE_EQ(aspect, 16.0 / 9.0);
        mSettings->GetOutputAspectRatio(&aspect);
        EXPECT_DOUBLE_EQ(aspect, 16.0 / 9.0);
    }

    // Set while the stream's is used, an input aspect ratio is ignored; the output's written into a
    // second header as the nearest of 4 : 3, 16 : 9 or hundredths.
    struct SCase
    {
        double aspect;
        DWORD x;
        DWORD y;
    };
    mSettings->SetInputAspectRatio(2.0);
    mSettings->SetUseInputAspectRatio(false);
    for (SCase c : {SCase{4.0 / 3.0, 4, 3}, {16.0 / 9.0, 16, 9}, {1.85, 185, 100}, {2.35, 235, 100}})
    {
        mSettings->SetOutputAspectRatio(c.aspect);
        CFilterHarness harness(mFilter);
        std::vector<CMediaType> offered = Offered(harness, wide);
        double input = 0;
        mSettings->GetInputAspectRatio(&input);
        EXPECT_DOUBLE_EQ(input, 16.0 / 9.0);
        bool second = false;
        for (const CMediaType& type : offered)
        {
            if (*type.FormatType() != FORMAT_VideoInfo2)
                continue;
            second = true;
            const auto* out = reinterpret_cast<const VIDEOINFOHEADER2*>(type.Format());
            EXPECT_EQ(out->dwPictAspectRatioX, c.x) << c.aspect;
            EXPECT_EQ(out->dwPictAspectRatioY, c.y) << c.aspect;
        }
        EXPECT_TRUE(second);
    }
}

TEST_F(ColorConverterTest, AnOutputColourLimitsTheOutputToIt)
{
    IOutputColorSettings* colors = nullptr;
    ASSERT_EQ(mFilter->QueryInterface(IID_PPV_ARGS(&colors)), S_OK);
    ASSERT_EQ(colors->SetOutputColor(ColorRgb32), S_OK);
    EColorFormat color = ColorNone;
    colors->GetOutputColor(&color);
    EXPECT_EQ(color, ColorRgb32);
    colors->Release();
    const CMediaType input = VideoType(ColorYv12, 64, 48);
    const CMediaType rgb24 = VideoType(ColorRgb24, 64, 48), rgb32 = VideoType(ColorRgb32, 64, 48);
    EXPECT_EQ(mConverter->CheckTransform(&input, &rgb24), E_FAIL);
    EXPECT_EQ(mConverter->CheckTransform(&input, &rgb32), S_OK);
    // A type without a colour the tables know is no input.
    CMediaType unknown = VideoType(ColorRgb32, 64, 48);
    unknown.SetSubtype(&MEDIASUBTYPE_MJPG);
    EXPECT_EQ(mConverter->CheckInputType(&unknown), E_FAIL);
}

TEST_F(ColorConverterTest, AnOutputSampleHoldsTheImageOfItsColour)
{
    // The buffer holds four bytes a pixel; a YV12 frame is one and a half.
    const CMediaType input = VideoType(ColorRgb32, 64, 48);
    const CMediaType output = VideoType(ColorYv12, 64, 48);
    CFilterHarness harness(mFilter);
    harness.Source()->AddStream(u"Output", {input}, CTestSource::NumberedFrames(2, 64 * 48 * 4, 400000));
    ASSERT_EQ(harness.Connect(&input, &output), S_OK);
    ASSERT_EQ(harness.RunToCompletion(5000), S_OK);
    std::vector<SReceivedSample> received = harness.Sink()->Samples();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].data.size(), size_t(64 * 48 * 3 / 2));
    EXPECT_EQ(received[1].start, 400000);
}

namespace
{
// A converter that can build no scaler.
class CFailingConverter : public CAutoVideoConverter
{
public:
    bool Convert(unsigned char*, unsigned char*, double) override { return false; }
};

class CFailingConverterFilter : public CColorConverterFilter
{
public:
    CFailingConverterFilter() : CColorConverterFilter("failing", nullptr, CLSID_ColorConverterFilter)
    {
        CreateConverter();
        AddRef();
    }
    void CreateConverter() override
    {
        delete mConverter;
        mConverter = new CFailingConverter;
    }
};
} // namespace

TEST_F(ColorConverterTest, AFrameThatCannotBeConvertedFailsTheStream)
{
    auto* failing = new CFailingConverterFilter;
    {
        const CMediaType input = VideoType(ColorRgb32, 64, 48);
        CFilterHarness harness(failing);
        harness.Source()->AddStream(u"Output", {input}, CTestSource::NumberedFrames(3, 64 * 48 * 4, 400000));
        ASSERT_EQ(harness.Connect(&input), S_OK);
        EXPECT_EQ(harness.RunToCompletion(5000), E_FAIL);
        EXPECT_EQ(harness.Sink()->SampleCount(), 0u);
    }
    failing->Release();

    // A sample shorter than its type's frame is refused, not read past its end.
    const CMediaType input = VideoType(ColorRgb32, 64, 48);
    CFilterHarness harness(mFilter);
    harness.Source()->AddStream(u"Output", {input}, CTestSource::NumberedFrames(1, 64 * 48, 400000));
    ASSERT_EQ(harness.Connect(&input), S_OK);
    EXPECT_EQ(harness.RunToCompletion(5000), VFW_E_BUFFER_OVERFLOW);
    EXPECT_EQ(harness.Sink()->SampleCount(), 0u);
}

TEST_F(ColorConverterTest, NamesTheColourScalingAndSizePages)
{
    ISpecifyPropertyPages* pages = nullptr;
    ASSERT_EQ(mFilter->QueryInterface(IID_PPV_ARGS(&pages)), S_OK);
    CAUUID list{};
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    ASSERT_EQ(list.cElems, 3u);
    EXPECT_EQ(list.pElems[0], CLSID_ColorPropertyPage);
    EXPECT_EQ(list.pElems[1], CLSID_ScalingPropertyPage);
    EXPECT_EQ(list.pElems[2], CLSID_VideoSizePropertyPage);
    CoTaskMemFree(list.pElems);
    pages->Release();
}
