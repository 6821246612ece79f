// The decoder catalogue over the system's decoders: which wrapper and filter each number gives, and an
// input stage's way of trying the numbers of its container on a real file until one decoder connects,
// also when the Indeo filter that two numbers name is not installed.

#include "graphkit/DirectShowGraph.h"
#include "graphkit/FilterPin.h"
#include "graphkit/FilterUtils.h"

#include "com/ClassRegistry.h"
#include "com/Guid.h"
#include "dshow/base/WideText.h"
#include "dshow/filters/FilterIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
CLSID ClassOf(IBaseFilter* filter)
{
    CLSID clsid = GUID_NULL;
    if (filter)
        filter->GetClassID(&clsid);
    return clsid;
}

struct SVideoEntry
{
    EVideoType type;
    const char* name;
    const CLSID* filter;
};

// Every numbered decoder is a filter of this platform: the DMOs behind the DMO wrapper.
const SVideoEntry kVideoDecoders[] = {
    {VideoTypeAviDecompressor, "Avi Decoder", &CLSID_AVIDec},
    {VideoTypeDivx, "Divx Decoder", &CLSID_DivxDecoder},
    {VideoTypeDv, "DV Decoder", &CLSID_DVVideoCodec},
    {VideoTypeIndeo32, "Indeo 32 Decoder", &CLSID_Indeo4Decoder},
    {VideoTypeIndeo44, "Indeo 44 Decoder", &CLSID_Indeo4Decoder},
    {VideoTypeIndeo51, "Indeo 51 Decoder", &CLSID_Indeo5Decoder},
    {VideoTypeMotionJpeg, "Mjpeg Decoder", &CLSID_MjpegDec},
    {VideoTypeMpeg1, "MPEG-1 Decoder", &CLSID_CMpegVideoCodec},
    {VideoTypeMpeg4, "MPEG-4 Decoder", &CLSID_Mpeg4Decoder},
    {VideoTypeWindowsMedia, "WM Video Decoder DMO", &CLSID_DMOWrapperFilter},
    {VideoTypeMpeg4Dmo1, "MPEG-4 Decoder DMO", &CLSID_DMOWrapperFilter},
    {VideoTypeMpeg4Dmo2, "MPEG-43 Decoder DMO", &CLSID_DMOWrapperFilter},
    {VideoTypeMpeg4Dmo3, "MPEG-4s Decoder DMO", &CLSID_DMOWrapperFilter},
};

struct SAudioEntry
{
    EAudioType type;
    const char* name;
    const CLSID* filter;
};

const SAudioEntry kAudioDecoders[] = {
    {AudioTypeAcmConverter, "ACM Converter", &CLSID_ACMWrapper},
    {AudioTypeAcmConverter2, "ACM Converter", &CLSID_ACMWrapper},
    {AudioTypeMp3, "MP3 Decoder", &CLSID_Mp3Decoder},
    {AudioTypeMpegAudio, "MPEG Audio Decoder", &CLSID_CMpegAudioCodec},
    {AudioTypeWindowsMedia, "WM Audio Decoder DMO", &CLSID_DMOWrapperFilter},
    {AudioTypeWindowsMediaSpeech, "WM Speech Decoder DMO", &CLSID_DMOWrapperFilter},
    {AudioTypeAcelp, "ACELP.Net Decoder", &CLSID_AcelpNetDecoder},
    {AudioTypeOggVorbis, "OGG Vorbis Decoder", &CLSID_OggVorbisDecoder},
    {AudioTypeAc3, "AC3 Decoder", &CLSID_Ac3Decoder},
};

// Whether the graph holds a filter of that name.
bool InGraph(CDirectShowGraph& graph, const char* name)
{
    IBaseFilter* filter = nullptr;
    const HRESULT hr = graph.GetGraph()->FindFilterByName(dshowbase::Widen(name).c_str(), &filter);
    if (filter)
        filter->Release();
    return hr == S_OK;
}

TEST(DecoderCatalogueTest, EachVideoNumberGivesItsDecoder)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    for (const SVideoEntry& entry : kVideoDecoders)
    {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<CVideoDecoderFilter> decoder(UFilterUtils::CreateVideoDecoder(&graph, entry.type, 0));
        ASSERT_NE(decoder, nullptr);
        EXPECT_STREQ(decoder->GetName(), entry.name);
        ASSERT_TRUE(decoder->Create());
        EXPECT_EQ(ClassOf(decoder->GetFilter()), *entry.filter);
        EXPECT_TRUE(InGraph(graph, entry.name));
        EXPECT_TRUE(decoder->GetInputPin()->IsInputPin());
        EXPECT_NE(decoder->GetInputPin()->GetPin(), nullptr);
        EXPECT_FALSE(decoder->GetOutputPin()->IsInputPin());
        decoder->Release();
        EXPECT_FALSE(InGraph(graph, entry.name));
    }
    // None for "no video", for MPEG-2 (its input falls back to the MPEG-1 decoder), for the numbers that
    // are encoders only, for numbers outside the table, and for a non-zero flag.
    for (LONG type : {0L, 1L, 2L, 11L, 14L, 15L, 16L, 20L, 1010L})
        EXPECT_EQ(UFilterUtils::CreateVideoDecoder(&graph, EVideoType(type), 0), nullptr) << type;
    EXPECT_EQ(UFilterUtils::CreateVideoDecoder(&graph, VideoTypeMotionJpeg, 1), nullptr);
}

TEST(DecoderCatalogueTest, EachAudioNumberGivesItsDecoder)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    for (const SAudioEntry& entry : kAudioDecoders)
    {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<CAudioDecoderFilter> decoder(UFilterUtils::CreateAudioDecoder(&graph, entry.type, 0));
        ASSERT_NE(decoder, nullptr);
        EXPECT_STREQ(decoder->GetName(), entry.name);
        ASSERT_TRUE(decoder->Create());
        EXPECT_EQ(ClassOf(decoder->GetFilter()), *entry.filter);
        decoder->Release();
    }
    // PCM needs no decoder; the numbers of encoders alone have none.
    for (LONG type : {0L, 1L, 2L, 9L, 10L, 11L, 12L, 13L, 14L, 15L, 17L, 1002L})
        EXPECT_EQ(UFilterUtils::CreateAudioDecoder(&graph, EAudioType(type), 0), nullptr) << type;
    EXPECT_EQ(UFilterUtils::CreateAudioDecoder(&graph, AudioTypeMp3, 2), nullptr);
}

TEST(DecoderCatalogueTest, TheTwoIndeoNumbersCreateOneFilterUnderTheirOwnNames)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    std::unique_ptr<CVideoDecoderFilter> older(UFilterUtils::CreateVideoDecoder(&graph, VideoTypeIndeo32, 0));
    std::unique_ptr<CVideoDecoderFilter> newer(UFilterUtils::CreateVideoDecoder(&graph, VideoTypeIndeo44, 0));
    ASSERT_TRUE(older->Create());
    ASSERT_TRUE(newer->Create());
    EXPECT_EQ(ClassOf(older->GetFilter()), ClassOf(newer->GetFilter()));
    EXPECT_TRUE(InGraph(graph, "Indeo 32 Decoder"));
    EXPECT_TRUE(InGraph(graph, "Indeo 44 Decoder"));
}

// An input stage's search (the AVI container's numbers) on an MJPEG clip: the file source and the AVI
// splitter, then each number in turn is made, created and connected to the splitter's video output; the
// first that connects is kept. The number found, or 0.
LONG FindVideoDecoder(const std::string& path)
{
    CDirectShowGraph graph;
    if (!graph.Create())
        return 0;
    IGraphBuilder* builder = graph.GetGraph();
    IBaseFilter* source = nullptr;
    IBaseFilter* splitter = nullptr;
    IPin* video = nullptr;
    LONG found = 0;
    if (SUCCEEDED(builder->AddSourceFilter(dshowbase::Widen(path.c_str()).c_str(), u"File", &source)) &&
        SUCCEEDED(CoCreateInstance(CLSID_AviSplitter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&splitter))) &&
        SUCCEEDED(builder->AddFilter(splitter, u"Splitter")))
    {
        IPin* out = CFilterPin::FindPinByIndex(source, PINDIR_OUTPUT, 0);
        IPin* in = CFilterPin::FindPinByIndex(splitter, PINDIR_INPUT, 0);
        if (out && in && SUCCEEDED(builder->ConnectDirect(out, in, nullptr)))
            video = CFilterPin::FindPinByMediaType(splitter, PINDIR_OUTPUT, MEDIATYPE_Video, GUID_NULL);
        if (out)
            out->Release();
        if (in)
            in->Release();
    }
    for (LONG type : {5L, 6L, 7L, 8L, 9L, 10L, 11L, 12L, 13L, 3L, 4L})
    {
        if (!video)
            break;
        std::unique_ptr<CVideoDecoderFilter> decoder(
            UFilterUtils::CreateVideoDecoder(&graph, EVideoType(type), 0));
        if (!decoder || !decoder->Create())
            continue;
        IPin* in = decoder->GetInputPin()->GetPin();
        if (in && SUCCEEDED(builder->ConnectDirect(video, in, nullptr)))
        {
            found = type;
            builder->Disconnect(video);
            builder->Disconnect(in);
            decoder->Release();
            break;
        }
        decoder->Release();
    }
    if (video)
        video->Release();
    if (splitter)
        splitter->Release();
    if (source)
        source->Release();
    return found;
}

std::string TestMedia(const char* name)
{
    const char* folder = std::getenv("FELDANA_TEST_MEDIA");
    return std::string(folder ? folder : "test-media") + "/" + name;
}

TEST(DecoderCatalogueTest, AStageTriesTheNumbersUntilOneConnects)
{
    // DV and the Indeo filters are made but refuse MJPEG; the MJPEG decompressor takes it.
    EXPECT_EQ(FindVideoDecoder(TestMedia("avi-mjpeg-pcm.avi")), VideoTypeMotionJpeg);
}

TEST(DecoderCatalogueTest, WithoutTheIndeoFilterTheNextNumberIsTried)
{
    // Neither Indeo number has a filter then (a machine without it): both fail to be created, nothing
    // breaks, and the search goes on. The platform reads what is missing when it loads: in a process of
    // its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("FELDANA_MISSING_FILTERS", com::GuidToText(CLSID_Indeo4Decoder).c_str(), 1);
    EXPECT_EXIT(
        {
            bool missing = false;
            {
                CDirectShowGraph graph;
                std::unique_ptr<CVideoDecoderFilter> older(
                    UFilterUtils::CreateVideoDecoder(&graph, VideoTypeIndeo32, 0));
                std::unique_ptr<CVideoDecoderFilter> newer(
                    UFilterUtils::CreateVideoDecoder(&graph, VideoTypeIndeo44, 0));
                missing = graph.Create() && !older->Create() && !newer->Create();
            }
            std::exit(missing && FindVideoDecoder(TestMedia("avi-mjpeg-pcm.avi")) == VideoTypeMotionJpeg ? 0
                                                                                                         : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv("FELDANA_MISSING_FILTERS");
}

} // namespace
