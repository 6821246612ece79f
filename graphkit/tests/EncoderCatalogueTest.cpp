// The encoders and multiplexers over the platform's compressor categories and writing filters: each
// encoder binds the compressor its texts name (seen in what it delivers) or fails Create when there is
// none here; the video encoder's quality, state and dialogs; the muxes and their pins.

#include "EngineFixture.h"

#include "graphkit/EncoderFilter.h"
#include "graphkit/FileSourceFilter.h"
#include "graphkit/FilterUtils.h"
#include "graphkit/MultiplexerFilter.h"
#include "graphkit/SplitterFilter.h"

#include "corekit/Handle.h"
#include "dshow/WriterInterfaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
template <typename TBase, typename T>
std::function<TBase*(CDirectShowGraph*)> Make(const char* name)
{
    return [name](CDirectShowGraph* graph) { return new T(graph, name); };
}

// The first media type the pin offers.
CMediaType FirstType(CFilterPin* pin)
{
    CMediaType first;
    graphkit::AnyMediaType(pin->GetPin(),
                           [&](AM_MEDIA_TYPE& type)
                           {
                               first = type;
                               return true;
                           });
    return first;
}

struct SVideoCase
{
    std::function<CVideoEncoderFilter*(CDirectShowGraph*)> make;
    const char* name;
    DWORD fourcc; // of what it delivers; 0: not made here
};

struct SAudioCase
{
    std::function<CAudioEncoderFilter*(CDirectShowGraph*)> make;
    const char* name;
    WORD formatTag; // of what it delivers; 0: not made here
};
} // namespace

TEST(EncoderCatalogue, VideoEncodersBindTheCompressorTheirTextNames)
{
    const SVideoCase cases[] = {
        {Make<CVideoEncoderFilter, CDivxEncoder>("Divx Encoder"), "Divx Encoder",
         MAKEFOURCC('D', 'I', 'V', 'X')},
        {Make<CVideoEncoderFilter, CMjpegEncoder>("Mjpeg Encoder"), "Mjpeg Encoder",
         MAKEFOURCC('M', 'J', 'P', 'G')},
        {Make<CVideoEncoderFilter, CCinepakEncoder>("Cinepak Encoder"), "Cinepak Encoder",
         MAKEFOURCC('c', 'v', 'i', 'd')},
        {Make<CVideoEncoderFilter, CMsVideo1Encoder>("Microsoft Video 1 Encoder"),
         "Microsoft Video 1 Encoder", MAKEFOURCC('M', 'S', 'V', 'C')},
        {Make<CVideoEncoderFilter, CIndeo32Encoder>("Indeo 32 Encoder"), "Indeo 32 Encoder", 0},
        {Make<CVideoEncoderFilter, CIndeo44Encoder>("Indeo 44 Encoder"), "Indeo 44 Encoder", 0},
        {Make<CVideoEncoderFilter, CIndeo51Encoder>("Indeo 51 Encoder"), "Indeo 51 Encoder", 0},
        {Make<CVideoEncoderFilter, CMsRleEncoder>("Microsoft RLE Encoder"), "Microsoft RLE Encoder", 0},
        {Make<CVideoEncoderFilter, CTechSmithEncoder>("TechSmith Screen Capture"), "TechSmith Screen Capture",
         0},
    };
    for (const SVideoCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        std::unique_ptr<CVideoEncoderFilter> encoder(c.make(&graph));
        if (!c.fourcc)
        {
            EXPECT_FALSE(encoder->Create());
            EXPECT_EQ(encoder->GetFilter(), nullptr);
            EXPECT_FALSE(InGraph(graph, c.name));
            continue;
        }
        ASSERT_TRUE(encoder->Create());
        EXPECT_TRUE(InGraph(graph, c.name));
        CTestSourceFilter source(&graph, "Source");
        ASSERT_TRUE(source.Create());
        source.AddFrames(u"Output", 2);
        ASSERT_TRUE(source.GetOutputPin()->Connect(encoder->GetInputPin(), nullptr));
        CMediaType delivered = FirstType(encoder->GetOutputPin());
        EXPECT_EQ(delivered.subtype.Data1, c.fourcc);
    }
    // The DV encoder is there too; it takes nothing but DV frame sizes.
    CDvEncoder dv(nullptr, "DV Encoder");
    EXPECT_TRUE(dv.Create());
}

TEST(EncoderCatalogue, AudioEncodersBindTheCompressorOfEitherText)
{
    const SAudioCase cases[] = {
        {Make<CAudioEncoderFilter, CPcmEncoder>("PCM Encoder"), "PCM Encoder", 1},
        // Named "...\85MPEG Layer-3": found by the second text.
        {Make<CAudioEncoderFilter, CMp3Encoder>("MP3 Encoder"), "MP3 Encoder", 0x55},
        {Make<CAudioEncoderFilter, CALawEncoder>("CCITT-a-Law Encoder"), "CCITT-a-Law Encoder", 6},
        {Make<CAudioEncoderFilter, CULawEncoder>("CCITT-u-Law Encoder"), "CCITT-u-Law Encoder", 7},
        {Make<CAudioEncoderFilter, CAdpcmEncoder>("Microsoft ADPCM Encoder"), "Microsoft ADPCM Encoder", 2},
        {Make<CAudioEncoderFilter, CWMAudioV2Encoder>("WM Audio V2 Encoder"), "WM Audio V2 Encoder", 0x161},
        // Only by its second text.
        {Make<CAudioEncoderFilter, COggVorbisEncoder>("OGG Vorbis Encoder"), "OGG Vorbis Encoder", 0x566F},
        {Make<CAudioEncoderFilter, CTrueSpeechEncoder>("DSP Group TrueSpeech Encoder"),
         "DSP Group TrueSpeech Encoder", 0},
        {Make<CAudioEncoderFilter, CG723Encoder>("Microsoft G723 Encoder"), "Microsoft G723 Encoder", 0},
        {Make<CAudioEncoderFilter, CMobileVoiceEncoder>("Mobile Voice Encoder"), "Mobile Voice Encoder", 0},
        {Make<CAudioEncoderFilter, CAceLpNetEncoder>("ACELP.Net Encoder"), "ACELP.Net Encoder", 0},
        {Make<CAudioEncoderFilter, CWMSpeechEncoderDmo>("WM Speech Encoder DMO"), "WM Speech Encoder DMO", 0},
    };
    for (const SAudioCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        std::unique_ptr<CAudioEncoderFilter> encoder(c.make(&graph));
        if (!c.formatTag)
        {
            EXPECT_FALSE(encoder->Create());
            EXPECT_FALSE(InGraph(graph, c.name));
            continue;
        }
        ASSERT_TRUE(encoder->Create());
        EXPECT_TRUE(InGraph(graph, c.name));
        CFileSourceFilter source(&graph, "File");
        source.SetFilePath(Clip("wav-pcm16.wav").c_str());
        CWavParser parser(&graph, "Splitter");
        ASSERT_TRUE(source.Create());
        ASSERT_TRUE(parser.Create());
        ASSERT_TRUE(source.GetOutputPin()->Connect(parser.GetInputPin(), nullptr));
        ASSERT_TRUE(parser.GetAudioOutPin()->Connect(encoder->GetInputPin(), nullptr));
        CMediaType delivered = FirstType(encoder->GetOutputPin());
        ASSERT_EQ(delivered.formattype, FORMAT_WaveFormatEx);
        EXPECT_EQ(reinterpret_cast<const WAVEFORMATEX*>(delivered.pbFormat)->wFormatTag, c.formatTag);
    }
}

TEST(EncoderCatalogue, TheVideoEncodersQualityStateAndDialogs)
{
    CMjpegEncoder never(nullptr, "Mjpeg Encoder");
    CHandle block;
    block.Append(reinterpret_cast<const unsigned char*>("kept"), 4);
    EXPECT_FALSE(never.GetData(&block));
    EXPECT_FALSE(never.SetData(&block));
    EXPECT_EQ(block.GetSize(), 4u);
    EXPECT_FALSE(never.HasAboutDialog());
    EXPECT_FALSE(never.HasSettingDialog());

    CMjpegEncoder first(nullptr, "Mjpeg Encoder");
    first.SetQuality(75);
    ASSERT_TRUE(first.Create());
    auto quality = [](CVideoEncoderFilter& encoder)
    {
        IAMVideoCompression* compression =
            graphkit::QueryFor<IAMVideoCompression>(encoder.GetOutputPin()->GetPin());
        double value = -1;
        if (compression)
        {
            compression->get_Quality(&value);
            compression->Release();
        }
        return value;
    };
    EXPECT_DOUBLE_EQ(quality(first), 0.75);
    EXPECT_TRUE(first.HasAboutDialog());
    EXPECT_TRUE(first.HasSettingDialog());

    // The state blob carries the quality to another encoder of the kind.
    ASSERT_TRUE(first.GetData(&block));
    EXPECT_GT(block.GetSize(), 4u);
    CMjpegEncoder second(nullptr, "Mjpeg Encoder");
    ASSERT_TRUE(second.Create());
    EXPECT_DOUBLE_EQ(quality(second), 0.5);
    ASSERT_TRUE(second.SetData(&block));
    EXPECT_DOUBLE_EQ(quality(second), 0.75);

    // DV's rate follows from its format: it has nothing to set.
    CDvEncoder dv(nullptr, "DV Encoder");
    ASSERT_TRUE(dv.Create());
    EXPECT_TRUE(dv.HasAboutDialog());
    EXPECT_FALSE(dv.HasSettingDialog());
}

TEST(EncoderCatalogue, MultiplexersAndTheirPins)
{
    struct SCase
    {
        std::function<CMultiplexerFilter*(CDirectShowGraph*)> make;
        const char* name;
        CLSID clsid;
    };
    const SCase cases[] = {
        {Make<CMultiplexerFilter, CAviMuxFilter>("Avi Mux"), "Avi Mux", CLSID_AviDest},
        {Make<CMultiplexerFilter, CWavMuxFilter>("Wav Mux"), "Wav Mux", CLSID_OutsideWavMux},
        {Make<CMultiplexerFilter, CDvMuxFilter>("DV Mux"), "DV Mux", CLSID_DVMux},
        {Make<CMultiplexerFilter, COggMuxFilter>("Ogg Mux"), "Ogg Mux", CLSID_OutsideOggMux},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDirectShowGraph graph;
        ASSERT_TRUE(graph.Create());
        std::unique_ptr<CMultiplexerFilter> mux(c.make(&graph));
        ASSERT_TRUE(mux->Create());
        EXPECT_EQ(ClassOf(mux->GetFilter()), c.clsid);
        EXPECT_TRUE(InGraph(graph, c.name));
        EXPECT_NE(mux->GetOutputPin()->GetPin(), nullptr);
        mux->Release();
        EXPECT_FALSE(InGraph(graph, c.name));
    }

    // The AVI mux makes an input for each stream that connects: both inputs take any type and find the
    // free one.
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CAviMuxFilter mux(&graph, "Avi Mux");
    ASSERT_TRUE(mux.Create());
    CFileSourceFilter source(&graph, "File");
    source.SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
    CAviSplitter splitter(&graph, "Splitter");
    ASSERT_TRUE(source.Create());
    ASSERT_TRUE(splitter.Create());
    ASSERT_TRUE(source.GetOutputPin()->Connect(splitter.GetInputPin(), nullptr));
    ASSERT_TRUE(splitter.GetAudioOutPin()->Connect(mux.GetAudioInPin(), nullptr));
    ASSERT_TRUE(splitter.GetVideoOutPin()->Connect(mux.GetVideoInPin(), nullptr));
    EXPECT_NE(mux.GetVideoInPin()->GetPin(), mux.GetAudioInPin()->GetPin());
}

TEST(EncoderCatalogue, TheFactoryByNumber)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    struct SNamed
    {
        LONG type;
        const char* name; // null: no wrapper
    };
    const SNamed splitters[] = {{1, "AVI Splitter"},    {2, "MPEG-1 Splitter"}, {3, "MPEG-2 Splitter"},
                                {5, "WAV Parser"},      {8, "DV Splitter"},     {1000, "OGG Vorbis Splitter"},
                                {1001, "AC3 Splitter"}, {4, nullptr},           {6, nullptr},
                                {12, nullptr}};
    for (const SNamed& n : splitters)
    {
        std::unique_ptr<CSplitterFilter> splitter(
            UFilterUtils::CreateSplitter(&graph, ESplitterType(n.type), 0));
        ASSERT_EQ(splitter != nullptr, n.name != nullptr) << n.type;
        if (!splitter)
            continue;
        EXPECT_EQ(splitter->GetName(), CString(n.name));
        EXPECT_TRUE(splitter->Create()) << n.name;
    }
    const SNamed muxes[] = {
        {1, "AVI Mux"}, {5, "WAV Muax"}, {8, "DV Mux"}, {1000, "OGG Vorbis Mux"}, {2, nullptr}};
    for (const SNamed& n : muxes)
    {
        std::unique_ptr<CMultiplexerFilter> mux(
            UFilterUtils::CreateMultiplexer(&graph, ESplitterType(n.type), 0));
        ASSERT_EQ(mux != nullptr, n.name != nullptr) << n.type;
        if (mux)
        {
            EXPECT_EQ(mux->GetName(), CString(n.name));
        }
    }
    // A decoder-only number has no encoder; MJPEG has one, which only Create shows to be here.
    EXPECT_EQ(UFilterUtils::CreateVideoEncoder(&graph, VideoTypeWindowsMedia, 0), nullptr);
    std::unique_ptr<CVideoEncoderFilter> mjpeg(
        UFilterUtils::CreateVideoEncoder(&graph, VideoTypeMotionJpeg, 0));
    ASSERT_NE(mjpeg, nullptr);
    EXPECT_EQ(mjpeg->GetName(), CString("Mjpeg Encoder"));
    EXPECT_EQ(UFilterUtils::CreateAudioEncoder(&graph, AudioTypeMpegAudio, 0), nullptr);
    std::unique_ptr<CAudioEncoderFilter> vorbis(
        UFilterUtils::CreateAudioEncoder(&graph, AudioTypeOggVorbis, 0));
    ASSERT_NE(vorbis, nullptr);
    EXPECT_EQ(vorbis->GetName(), CString("OGG Vorbis Encoder"));

    // A non-zero flag makes nothing.
    EXPECT_EQ(UFilterUtils::CreateSplitter(&graph, SplitterTypeAvi, 1), nullptr);
    EXPECT_EQ(UFilterUtils::CreateMultiplexer(&graph, SplitterTypeAvi, 1), nullptr);
    EXPECT_EQ(UFilterUtils::CreateVideoEncoder(&graph, VideoTypeMotionJpeg, 1), nullptr);
    EXPECT_EQ(UFilterUtils::CreateAudioEncoder(&graph, AudioTypePcm, 1), nullptr);
}

TEST(EncoderCatalogue, BlockSizesAndTheDialogsOfEachCodec)
{
    const std::pair<LONG, unsigned short> blocks[] = {{4, 16}, {5, 16}, {7, 4}, {8, 4},
                                                      {6, 1},  {9, 1},  {13, 1}};
    for (const auto& [type, block] : blocks)
        EXPECT_EQ(UFilterUtils::GetVideoEncoderBlockSize(EVideoType(type)), block) << type;
    EXPECT_TRUE(UFilterUtils::HasAboutDialog(VideoTypeMotionJpeg));
    EXPECT_TRUE(UFilterUtils::HasSettingDialog(VideoTypeMotionJpeg));
    EXPECT_FALSE(UFilterUtils::HasSettingDialog(VideoTypeDv));
    // No encoder, or none here.
    EXPECT_FALSE(UFilterUtils::HasAboutDialog(VideoTypeWindowsMedia));
    EXPECT_FALSE(UFilterUtils::HasAboutDialog(VideoTypeIndeo51));
}
