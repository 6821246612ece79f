// Seeking a running reading graph, and damaged files: the graph either refuses to build or ends, in time,
// with its completion or an error, never a crash or a hang.

#include "MediaProbe.h"
#include "ReadingGraph.h"

#include "dshow/filters/FilterIds.h"
#include "dshow/filters/MediaFormats.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct SSeekClip
{
    const char* file;
    const CLSID* splitter;
    const CLSID* reader;
    SDecoderChoice video;
    SDecoderChoice audio;
    double keyFrameInterval; // seconds between key frames in the video (0: no video)
};

const SSeekClip kSeekClips[] = {
    {"avi-mpeg4-mp3.avi", &CLSID_AviSplitter, nullptr, {&CLSID_DivxDecoder}, {&CLSID_Mp3Decoder}, 0.48},
    {"mpg-mpeg1-mp2.mpg",
     &CLSID_MPEG1Splitter,
     nullptr,
     {&CLSID_CMpegVideoCodec},
     {&CLSID_CMpegAudioCodec},
     0.5},
    {"avi-mjpeg-pcm.avi", &CLSID_AviSplitter, nullptr, {&CLSID_MjpegDec}, {}, 0.04},
    {"mp3-stereo.mp3", &CLSID_MPEG1Splitter, nullptr, {}, {&CLSID_Mp3Decoder}, 0},
};

class SeekingTest : public ::testing::TestWithParam<SSeekClip>
{
};

std::string SeekName(const ::testing::TestParamInfo<SSeekClip>& info)
{
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The samples of the segment that began last: from the last sample marked as a discontinuity.
std::vector<SReceivedSample> LastSegment(CTestSink* sink)
{
    std::vector<SReceivedSample> samples = sink->Samples();
    size_t first = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i].discontinuity)
            first = i;
    return std::vector<SReceivedSample>(samples.begin() + long(first), samples.end());
}

TEST_P(SeekingTest, RunningGraphGoesOnFromTheMiddle)
{
    const SSeekClip& clip = GetParam();
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(TestMedia(clip.file), &probed));
    CReadingGraph graph;
    ASSERT_EQ(graph.Open(TestMedia(clip.file), clip.splitter, clip.reader), S_OK);
    ASSERT_EQ(graph.Connect(clip.video, clip.audio), S_OK);
    // Slow sinks keep the graph running long enough to be sought.
    for (SStreamPath& path : graph.Paths())
        path.sink->SetPresentDelay(5);
    ASSERT_TRUE(SUCCEEDED(graph.Control()->Run()));
    for (SStreamPath& path : graph.Paths())
        ASSERT_TRUE(path.sink->WaitForSamples(3, 5000));

    LONGLONG duration = 0;
    ASSERT_EQ(graph.Seeking()->GetDuration(&duration), S_OK);
    EXPECT_NEAR(double(duration) / UNITS, probed.duration, 0.1);
    LONGLONG middle = duration / 2;
    ASSERT_EQ(graph.Seeking()->SetPositions(&middle, AM_SEEKING_AbsolutePositioning, nullptr,
                                            AM_SEEKING_NoPositioning),
              S_OK);
    for (SStreamPath& path : graph.Paths())
        path.sink->SetPresentDelay(0);
    LONG code = 0;
    IMediaEventEx* events = nullptr;
    graph.Graph()->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&events));
    ASSERT_EQ(events->WaitForCompletion(20000, &code), S_OK);
    events->Release();
    EXPECT_EQ(code, EC_COMPLETE);

    for (SStreamPath& path : graph.Paths())
    {
        SCOPED_TRACE(path.major == MEDIATYPE_Video ? "video" : "audio");
        ASSERT_FALSE(path.sink->Segments().empty());
        EXPECT_EQ(path.sink->Segments().back().start, middle);
        EXPECT_GE(path.sink->BeginFlushCount(), 1);
        const std::vector<SReceivedSample> after = LastSegment(path.sink);
        ASSERT_FALSE(after.empty());
        ASSERT_TRUE(after.front().timed);
        // Times count from the new segment's start: the first sample is the one at the position, or the
        // key frame before it.
        const double first = double(after.front().start) / UNITS;
        const double slack = path.major == MEDIATYPE_Video ? clip.keyFrameInterval + 0.05 : 0.05;
        EXPECT_GE(first, -slack);
        EXPECT_LE(first, slack);
        // And they run on to the end of the clip.
        EXPECT_NEAR(double(after.back().stop + middle) / UNITS, probed.duration, 0.15);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, SeekingTest, ::testing::ValuesIn(kSeekClips), SeekName);

// Media time is the one format of the splitter's pins and of the graph; capabilities are checked against
// what each says it can.
TEST(SeekingTest, MediaTimeIsTheOneFormat)
{
    CReadingGraph graph;
    ASSERT_EQ(graph.Open(TestMedia("avi-mjpeg-pcm.avi"), &CLSID_AviSplitter), S_OK);
    ASSERT_EQ(graph.Connect({}, {}), S_OK);
    IMediaSeeking* pin = nullptr;
    ASSERT_EQ(graph.Path(MEDIATYPE_Video)->output->QueryInterface(IID_IMediaSeeking,
                                                                  reinterpret_cast<void**>(&pin)),
              S_OK);
    for (IMediaSeeking* seeking : {pin, graph.Seeking()})
    {
        SCOPED_TRACE(seeking == pin ? "splitter pin" : "graph");
        EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
        EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_FRAME), S_FALSE);
        EXPECT_EQ(seeking->IsUsingTimeFormat(&TIME_FORMAT_MEDIA_TIME), S_OK);
        EXPECT_EQ(seeking->IsUsingTimeFormat(&TIME_FORMAT_FRAME), S_FALSE);
        EXPECT_EQ(seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME), S_OK);
        EXPECT_EQ(seeking->SetTimeFormat(&TIME_FORMAT_FRAME), E_INVALIDARG);
        GUID format = GUID_NULL;
        EXPECT_EQ(seeking->GetTimeFormat(&format), S_OK);
        EXPECT_EQ(format, TIME_FORMAT_MEDIA_TIME);
        format = GUID_NULL;
        EXPECT_EQ(seeking->QueryPreferredFormat(&format), S_OK);
        EXPECT_EQ(format, TIME_FORMAT_MEDIA_TIME);
        EXPECT_EQ(seeking->IsFormatSupported(nullptr), E_POINTER);
        EXPECT_EQ(seeking->GetTimeFormat(nullptr), E_POINTER);
        LONGLONG converted = 0;
        EXPECT_EQ(seeking->ConvertTimeFormat(&converted, nullptr, 1234, &TIME_FORMAT_MEDIA_TIME), S_OK);
        EXPECT_EQ(converted, 1234);
        EXPECT_FALSE(SUCCEEDED(seeking->ConvertTimeFormat(&converted, &TIME_FORMAT_FRAME, 1234, nullptr)));
        EXPECT_EQ(seeking->ConvertTimeFormat(nullptr, nullptr, 1234, nullptr), E_POINTER);

        DWORD capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;
        EXPECT_EQ(seeking->CheckCapabilities(&capabilities), S_OK);
        EXPECT_EQ(capabilities, DWORD(AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration));
        capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanPlayBackwards;
        EXPECT_EQ(seeking->CheckCapabilities(&capabilities), S_FALSE);
        EXPECT_EQ(capabilities, DWORD(AM_SEEKING_CanSeekAbsolute));
        capabilities = AM_SEEKING_CanPlayBackwards;
        EXPECT_EQ(seeking->CheckCapabilities(&capabilities), E_FAIL);
        EXPECT_EQ(seeking->CheckCapabilities(nullptr), E_POINTER);
    }
    pin->Release();
}

struct SDamagedClip
{
    const char* file;
    const CLSID* splitter;
    const CLSID* reader;
    SDecoderChoice video;
    SDecoderChoice audio;
};

const SDecoderChoice kWmv = {&CLSID_DMOWrapperFilter, &CLSID_WMVideoDecoderDmo, &DMOCATEGORY_VIDEO_DECODER};
const SDecoderChoice kWma = {&CLSID_DMOWrapperFilter, &CLSID_WMAudioDecoderDmo, &DMOCATEGORY_AUDIO_DECODER};

const SDamagedClip kDamaged[] = {
    {"avi-mjpeg-pcm-truncated.avi", &CLSID_AviSplitter, nullptr, {&CLSID_MjpegDec}, {}},
    {"avi-mjpeg-pcm-corrupted.avi", &CLSID_AviSplitter, nullptr, {&CLSID_MjpegDec}, {}},
    {"mpg-mpeg1-mp2-truncated.mpg",
     &CLSID_MPEG1Splitter,
     nullptr,
     {&CLSID_CMpegVideoCodec},
     {&CLSID_CMpegAudioCodec}},
    {"mpg-mpeg1-mp2-corrupted.mpg",
     &CLSID_MPEG1Splitter,
     nullptr,
     {&CLSID_CMpegVideoCodec},
     {&CLSID_CMpegAudioCodec}},
    {"wmv-wmv2-wma2-truncated.wmv", nullptr, &CLSID_WMAsfReader, kWmv, kWma},
    {"wmv-wmv2-wma2-corrupted.wmv", nullptr, &CLSID_WMAsfReader, kWmv, kWma},
    // Not a container of the splitter at all.
    {"wav-pcm16.wav", &CLSID_AviSplitter, nullptr, {}, {}},
    {"picture.png", &CLSID_MPEG1Splitter, nullptr, {}, {}},
};

class DamagedTest : public ::testing::TestWithParam<SDamagedClip>
{
};

std::string DamagedName(const ::testing::TestParamInfo<SDamagedClip>& info)
{
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

TEST_P(DamagedTest, FailsToBuildOrEndsInTime)
{
    const SDamagedClip& clip = GetParam();
    CReadingGraph graph;
    if (graph.Open(TestMedia(clip.file), clip.splitter, clip.reader) != S_OK ||
        graph.Connect(clip.video, clip.audio) != S_OK)
        return; // refused: fine
    const LONG code = graph.RunToEnd(20000);
    EXPECT_TRUE(code == EC_COMPLETE || code == EC_ERRORABORT) << "ended with " << code;
}

INSTANTIATE_TEST_SUITE_P(Clips, DamagedTest, ::testing::ValuesIn(kDamaged), DamagedName);

} // namespace
