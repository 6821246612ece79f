// The filters between splitters and renderers: the colour space converter, the infinite tee, the ACM
// wrapper's PCM conversion, the DMO wrapper and the Windows Media source's handlers.

#include "MediaProbe.h"
#include "ReadingGraph.h"

#include "com/ClassRegistry.h"
#include "dshow/base/WideText.h"
#include "dshow/filters/FilterIds.h"
#include "dshow/filters/MediaFormats.h"
#include "dshow/testing/FilterHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A YUY2 picture whose top half is red and bottom half white (BT.601 studio range).
std::vector<BYTE> RedOverWhite(int width, int height)
{
    std::vector<BYTE> picture(size_t(width) * size_t(height) * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2)
        {
            BYTE* at = picture.data() + (size_t(y) * size_t(width) + size_t(x)) * 2;
            const bool red = y < height / 2;
            at[0] = at[2] = red ? 81 : 235; // Y
            at[1] = red ? 90 : 128;         // U
            at[3] = red ? 240 : 128;        // V
        }
    return picture;
}

TEST(ColorSpaceConverterTest, TurnsYuvIntoBottomUpRgb)
{
    IBaseFilter* converter = NewFilter(CLSID_Colour);
    ASSERT_NE(converter, nullptr);
    CFilterHarness harness(converter);
    converter->Release();
    CMediaType yuy2;
    ASSERT_TRUE(UMediaFormats::MakeVideoType(*UMediaFormats::VideoFormatOf(MEDIASUBTYPE_YUY2), 64, 48, 400000,
                                             AVRational{0, 1}, 0, false, &yuy2));
    std::vector<STestSample> samples(3);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i].data = RedOverWhite(64, 48);
        samples[i].start = REFERENCE_TIME(i) * 400000;
        samples[i].stop = samples[i].start + 400000;
    }
    harness.Source()->AddStream(u"Output", {yuy2}, samples);
    ASSERT_EQ(harness.Connect(), S_OK);
    ASSERT_EQ(harness.RunToCompletion(5000), S_OK);

    const CMediaType out(harness.Sink()->InputPin()->CurrentMediaType());
    EXPECT_EQ(out.subtype, MEDIASUBTYPE_RGB32) << "the first type offered";
    const std::vector<SReceivedSample> got = harness.Sink()->Samples();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].start, 400000);
    ASSERT_EQ(got[0].data.size(), size_t(64 * 48 * 4));
    // The buffer's first row is the picture's bottom one: white; its last row the top one: red.
    const BYTE* bottom = got[0].data.data();
    const BYTE* top = got[0].data.data() + size_t(47) * 64 * 4;
    EXPECT_GT(bottom[0], 240);
    EXPECT_GT(bottom[1], 240);
    EXPECT_GT(bottom[2], 240);
    EXPECT_LT(top[0], 40);  // blue
    EXPECT_LT(top[1], 40);  // green
    EXPECT_GT(top[2], 215); // red
}

TEST(InfiniteTeeTest, GrowsAnOutputForEachOneConnectedAndFeedsThemAll)
{
    IGraphBuilder* graph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&graph)),
              S_OK);
    IMediaFilter* media = nullptr;
    graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&media));
    media->SetSyncSource(nullptr);
    media->Release();
    CTestSource* source = CTestSource::Create();
    CTestSourceStream* stream = source->AddStream(u"Output", {CTestSource::VideoType(32, 24)},
                                                  CTestSource::NumberedFrames(8, 32 * 24 * 4, 400000));
    IBaseFilter* tee = NewFilter(CLSID_InfTee);
    ASSERT_NE(tee, nullptr);
    CTestSink* sinks[2] = {CTestSink::Create(), CTestSink::Create()};
    graph->AddFilter(source, u"Source");
    graph->AddFilter(tee, u"Tee");
    graph->AddFilter(sinks[0], u"Sink 1");
    graph->AddFilter(sinks[1], u"Sink 2");

    auto pinNamed = [&](const char16_t* name)
    {
        IPin* pin = nullptr;
        tee->FindPin(name, &pin);
        return pin;
    };
    auto connect = [&](IPin* out, IBaseFilter* to)
    {
        IPin* in = FindFilterPin(to, PINDIR_INPUT);
        HRESULT hr = graph->ConnectDirect(out, in, nullptr);
        in->Release();
        return hr;
    };
    IPin* sourceOut = FindFilterPin(source, PINDIR_OUTPUT);
    ASSERT_EQ(connect(sourceOut, tee), S_OK);
    sourceOut->Release();

    IPin* first = pinNamed(u"Output1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pinNamed(u"Output2"), nullptr) << "only once the last free output connects";
    ASSERT_EQ(connect(first, sinks[0]), S_OK);
    IPin* second = pinNamed(u"Output2");
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(connect(second, sinks[1]), S_OK);
    IPin* third = pinNamed(u"Output3");
    EXPECT_NE(third, nullptr);

    IMediaControl* control = nullptr;
    IMediaEventEx* events = nullptr;
    graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    LONG code = 0;
    ASSERT_EQ(events->WaitForCompletion(5000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    control->Stop();

    const std::vector<const BYTE*> filled = stream->FilledBuffers();
    for (CTestSink* sink : sinks)
    {
        const std::vector<SReceivedSample> got = sink->Samples();
        ASSERT_EQ(got.size(), 8u);
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(CTestSource::FrameNumber(got[i].data.data(), got[i].data.size()), int(i));
            EXPECT_EQ(got[i].buffer, filled[i]) << "handed on without a copy";
        }
        EXPECT_EQ(sink->EndOfStreamCount(), 1);
    }

    for (IPin* pin : {first, second, third})
        if (pin)
            pin->Release();
    events->Release();
    control->Release();
    graph->Release();
    tee->Release();
    sinks[0]->Release();
    sinks[1]->Release();
    source->Release();
}

TEST(AcmWrapperTest, ListsWhatItGivesAndConvertsPcm)
{
    // Alone, it lists the PCM formats it can give.
    IBaseFilter* lone = NewFilter(CLSID_ACMWrapper);
    ASSERT_NE(lone, nullptr);
    IPin* out = FindFilterPin(lone, PINDIR_OUTPUT);
    ASSERT_NE(out, nullptr);
    IEnumMediaTypes* types = nullptr;
    ASSERT_EQ(out->EnumMediaTypes(&types), S_OK);
    int listed = 0;
    bool found = false;
    AM_MEDIA_TYPE* type = nullptr;
    while (types->Next(1, &type, nullptr) == S_OK)
    {
        const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(*type);
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->wFormatTag, WAVE_FORMAT_PCM);
        found = found || (wave->nSamplesPerSec == 22050 && wave->nChannels == 1 && wave->wBitsPerSample == 8);
        ++listed;
        DeleteMediaType(type);
    }
    EXPECT_GE(listed, 36);
    EXPECT_TRUE(found);
    types->Release();
    out->Release();
    lone->Release();

    // In a graph it turns 44100 Hz stereo 16-bit into the 22050 Hz mono 8-bit asked for.
    CReadingGraph graph;
    ASSERT_EQ(graph.Open(TestMedia("wav-pcm16.wav"), &CLSID_WAVEParser), S_OK);
    IBaseFilter* converter = NewFilter(CLSID_ACMWrapper);
    ASSERT_EQ(graph.Graph()->AddFilter(converter, u"Acm Converter"), S_OK);
    IPin* parsed = PinOfKind(graph.Splitter(), PINDIR_OUTPUT, MEDIATYPE_Audio);
    IPin* in = FindFilterPin(converter, PINDIR_INPUT);
    ASSERT_EQ(graph.Graph()->ConnectDirect(parsed, in, nullptr), S_OK);
    CTestSink* sink = CTestSink::Create({MEDIATYPE_Audio});
    graph.Graph()->AddFilter(sink, u"Sink");
    CMediaType wanted;
    ASSERT_TRUE(UMediaFormats::MakePcmType(22050, 1, 8, &wanted));
    IPin* converted = FindFilterPin(converter, PINDIR_OUTPUT);
    IPin* sinkIn = FindFilterPin(sink, PINDIR_INPUT);
    ASSERT_EQ(graph.Graph()->ConnectDirect(converted, sinkIn, &wanted), S_OK);
    EXPECT_EQ(graph.RunToEnd(10000), EC_COMPLETE);

    size_t bytes = 0;
    const std::vector<SReceivedSample> got = sink->Samples();
    for (const SReceivedSample& sample : got)
        bytes += sample.data.size();
    EXPECT_NEAR(double(bytes), 2.0 * 22050, 2048.0);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front().start, 0);
    // The tone (an eighth of full scale) swings round the 8-bit middle.
    const auto [low, high] = std::minmax_element(got.front().data.begin(), got.front().data.end());
    EXPECT_LT(*low, 120);
    EXPECT_GT(*high, 136);

    for (IPin* pin : {parsed, in, converted, sinkIn})
        pin->Release();
    graph.Control()->Stop();
    sink->Release();
    converter->Release();
}

TEST(DmoWrapperTest, TakesNothingUntilInitialisedWithADmoItHas)
{
    IBaseFilter* wrapper = NewFilter(CLSID_DMOWrapperFilter);
    ASSERT_NE(wrapper, nullptr);
    IDMOWrapperFilter* init = nullptr;
    ASSERT_EQ(wrapper->QueryInterface(IID_IDMOWrapperFilter, reinterpret_cast<void**>(&init)), S_OK);
    // An unknown DMO, and a known one under the wrong category.
    EXPECT_EQ(init->Init(CLSID_AVIDec, DMOCATEGORY_VIDEO_DECODER), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(init->Init(CLSID_WMVideoDecoderDmo, DMOCATEGORY_AUDIO_DECODER), REGDB_E_CLASSNOTREG);

    CReadingGraph graph;
    ASSERT_EQ(graph.Open(TestMedia("wmv-wmv2-wma2.wmv"), nullptr, &CLSID_WMAsfReader), S_OK);
    ASSERT_EQ(graph.Graph()->AddFilter(wrapper, u"WM Video Decoder DMO"), S_OK);
    IPin* video = PinOfKind(graph.Splitter(), PINDIR_OUTPUT, MEDIATYPE_Video);
    IPin* in = FindFilterPin(wrapper, PINDIR_INPUT);
    ASSERT_TRUE(video && in);
    EXPECT_TRUE(FAILED(graph.Graph()->ConnectDirect(video, in, nullptr)));
    ASSERT_EQ(init->Init(CLSID_WMVideoDecoderDmo, DMOCATEGORY_VIDEO_DECODER), S_OK);
    EXPECT_EQ(graph.Graph()->ConnectDirect(video, in, nullptr), S_OK);
    video->Release();
    in->Release();
    init->Release();
    wrapper->Release();
}

TEST(HandlerTest, WindowsMediaSourcePlaysThroughTheIcmAndAcmHandlers)
{
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(TestMedia("asf-wmv1-wma2.asf"), &probed));
    CReadingGraph graph;
    ASSERT_EQ(graph.Open(TestMedia("asf-wmv1-wma2.asf"), nullptr, &CLSID_WMSourceFilter), S_OK);
    IGraphBuilder* builder = graph.Graph();
    IBaseFilter* icm = NewFilter(CLSID_IcmHandler);
    IBaseFilter* acm = NewFilter(CLSID_AcmHandler);
    ASSERT_TRUE(icm && acm);
    builder->AddFilter(icm, u"ICM Handler");
    builder->AddFilter(acm, u"ACM Handler");
    IPin* video = PinOfKind(graph.Splitter(), PINDIR_OUTPUT, MEDIATYPE_Video);
    IPin* audio = PinOfKind(graph.Splitter(), PINDIR_OUTPUT, MEDIATYPE_Audio);
    IPin* icmIn = FindFilterPin(icm, PINDIR_INPUT);
    IPin* acmIn = FindFilterPin(acm, PINDIR_INPUT);
    // Each handler takes its own kind only: the stages find swapped pins this way.
    EXPECT_TRUE(FAILED(builder->ConnectDirect(audio, icmIn, nullptr)));
    ASSERT_EQ(builder->ConnectDirect(video, icmIn, nullptr), S_OK);
    ASSERT_EQ(builder->ConnectDirect(audio, acmIn, nullptr), S_OK);

    struct SLeg
    {
        IBaseFilter* handler;
        const GUID* dmo;
        const GUID* category;
        CTestSink* sink;
        IBaseFilter* decoder;
    } legs[] = {{icm, &CLSID_WMVideoDecoderDmo, &DMOCATEGORY_VIDEO_DECODER, nullptr, nullptr},
                {acm, &CLSID_WMAudioDecoderDmo, &DMOCATEGORY_AUDIO_DECODER, nullptr, nullptr}};
    for (SLeg& leg : legs)
    {
        leg.decoder = NewFilter(CLSID_DMOWrapperFilter);
        IDMOWrapperFilter* init = nullptr;
        leg.decoder->QueryInterface(IID_IDMOWrapperFilter, reinterpret_cast<void**>(&init));
        ASSERT_EQ(init->Init(*leg.dmo, *leg.category), S_OK);
        init->Release();
        const bool video = leg.handler == icm;
        builder->AddFilter(leg.decoder, video ? u"Video Decoder" : u"Audio Decoder");
        leg.sink = CTestSink::Create();
        builder->AddFilter(leg.sink, video ? u"Video Sink" : u"Audio Sink");
        IPin* from = FindFilterPin(leg.handler, PINDIR_OUTPUT);
        IPin* to = FindFilterPin(leg.decoder, PINDIR_INPUT);
        ASSERT_EQ(builder->ConnectDirect(from, to, nullptr), S_OK);
        from->Release();
        to->Release();
        from = FindFilterPin(leg.decoder, PINDIR_OUTPUT);
        to = FindFilterPin(leg.sink, PINDIR_INPUT);
        ASSERT_EQ(builder->ConnectDirect(from, to, nullptr), S_OK);
        from->Release();
        to->Release();
    }
    EXPECT_EQ(graph.RunToEnd(10000), EC_COMPLETE);
    EXPECT_NEAR(double(legs[0].sink->SampleCount()), double(probed.First("video")->frameTimes.size()), 1.0);
    EXPECT_GT(legs[1].sink->SampleCount(), 0u);
    graph.Control()->Stop();

    for (SLeg& leg : legs)
    {
        leg.sink->Release();
        leg.decoder->Release();
    }
    for (IPin* pin : {video, audio, icmIn, acmIn})
        pin->Release();
    icm->Release();
    acm->Release();
}

} // namespace
