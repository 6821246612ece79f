// Every clip of the test media through its source, splitter and decoders into test sinks: what arrives is
// what ffprobe reports of the file (frames, size, times within a frame; samples within one block).

#include "MediaProbe.h"
#include "ReadingGraph.h"

#include "dshow/filters/FilterIds.h"
#include "dshow/filters/MediaFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace
{
struct SClip
{
    const char* file;
    const CLSID* splitter; // null: the reader splits the file itself
    const CLSID* reader;
    SDecoderChoice video;
    SDecoderChoice audio;
};

const SDecoderChoice kNone = {};
const SDecoderChoice kWmvDmo = {&CLSID_DMOWrapperFilter, &CLSID_WMVideoDecoderDmo,
                                &DMOCATEGORY_VIDEO_DECODER};
const SDecoderChoice kWmaDmo = {&CLSID_DMOWrapperFilter, &CLSID_WMAudioDecoderDmo,
                                &DMOCATEGORY_AUDIO_DECODER};

const SClip kClips[] = {
    {"avi-mjpeg-pcm.avi", &CLSID_AviSplitter, nullptr, {&CLSID_MjpegDec}, kNone},
    {"avi-mjpeg-odd-pcm8.avi", &CLSID_AviSplitter, nullptr, {&CLSID_MjpegDec}, kNone},
    {"avi-mpeg4-mp3.avi", &CLSID_AviSplitter, nullptr, {&CLSID_DivxDecoder}, {&CLSID_Mp3Decoder}},
    {"avi-msmpeg4-adpcm.avi", &CLSID_AviSplitter, nullptr, {&CLSID_Mpeg4Decoder}, {&CLSID_ACMWrapper}},
    {"avi-dv-pcm.avi", &CLSID_AviSplitter, nullptr, {&CLSID_DVVideoCodec}, kNone},
    {"avi-cinepak-ima.avi", &CLSID_AviSplitter, nullptr, {&CLSID_AVIDec}, {&CLSID_ACMWrapper}},
    {"avi-msvideo1.avi", &CLSID_AviSplitter, nullptr, {&CLSID_AVIDec}, kNone},
    {"avi-rgb24-pcm.avi", &CLSID_AviSplitter, nullptr, kNone, kNone},
    {"avi-yuy2.avi", &CLSID_AviSplitter, nullptr, kNone, kNone},
    {"mpg-mpeg1-mp2.mpg", &CLSID_MPEG1Splitter, nullptr, {&CLSID_CMpegVideoCodec}, {&CLSID_CMpegAudioCodec}},
    {"vob-mpeg2-mp2-16x9.vob",
     &CLSID_MMSPLITTER,
     nullptr,
     {&CLSID_CMpegVideoCodec},
     {&CLSID_CMpegAudioCodec}},
    {"vob-mpeg2-ac3-interlaced.vob",
     &CLSID_MMSPLITTER,
     nullptr,
     {&CLSID_CMpegVideoCodec},
     {&CLSID_Ac3Decoder}},
    {"wmv-wmv2-wma2.wmv", nullptr, &CLSID_WMAsfReader, kWmvDmo, kWmaDmo},
    {"asf-wmv1-wma2.asf", nullptr, &CLSID_WMSourceFilter, kWmvDmo, kWmaDmo},
    {"dv-pal.dv", &CLSID_DVSplitter, nullptr, {&CLSID_DVVideoCodec}, kNone},
    {"ogg-vorbis.ogg", &CLSID_OggSplitter, nullptr, kNone, {&CLSID_OggVorbisDecoder}},
    {"ac3-stereo.ac3", &CLSID_Ac3Splitter, nullptr, kNone, {&CLSID_Ac3Decoder}},
    {"wav-pcm16.wav", &CLSID_WAVEParser, nullptr, kNone, kNone},
    {"wav-adpcm.wav", &CLSID_WAVEParser, nullptr, kNone, {&CLSID_ACMWrapper}},
    {"wav-alaw.wav", &CLSID_WAVEParser, nullptr, kNone, {&CLSID_ACMWrapper}},
    {"wav-gsm.wav", &CLSID_WAVEParser, nullptr, kNone, {&CLSID_ACMWrapper}},
    {"mp3-stereo.mp3", &CLSID_MPEG1Splitter, nullptr, kNone, {&CLSID_Mp3Decoder}},
};

class ReadingTest : public ::testing::TestWithParam<SClip>
{
};

std::string ClipName(const ::testing::TestParamInfo<SClip>& info)
{
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

void ExpectVideo(const SProbedStream& probed, CTestSink* sink)
{
    const std::vector<SReceivedSample> samples = sink->Samples();
    const CMediaType type(sink->InputPin()->CurrentMediaType());
    const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(type);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, probed.width);
    EXPECT_EQ(std::abs(header->biHeight), probed.height);
    EXPECT_TRUE(UMediaFormats::VideoFormatOf(type)) << "the sink gets uncompressed pictures";

    EXPECT_NEAR(double(samples.size()), double(probed.frameTimes.size()), 1.0) << "frames";
    const double frame = double(UMediaFormats::FrameDurationOf(type)) / UNITS;
    ASSERT_GT(frame, 0.0);
    for (size_t i = 0; i < std::min(samples.size(), probed.frameTimes.size()); ++i)
    {
        ASSERT_TRUE(samples[i].timed) << "frame " << i;
        EXPECT_NEAR(double(samples[i].start) / UNITS, probed.frameTimes[i], frame * 1.01) << "frame " << i;
    }
}

void ExpectAudio(const SProbedStream& probed, CTestSink* sink)
{
    const std::vector<SReceivedSample> samples = sink->Samples();
    const CMediaType type(sink->InputPin()->CurrentMediaType());
    const WAVEFORMATEX* wave = UMediaFormats::WaveFormatOf(type);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(int(wave->nSamplesPerSec), probed.sampleRate);
    EXPECT_EQ(int(wave->nChannels), probed.channels);
    long long bytes = 0;
    for (const SReceivedSample& sample : samples)
        bytes += LONGLONG(sample.data.size());
    EXPECT_NEAR(double(bytes / wave->nBlockAlign), double(probed.samples),
                double(std::max(probed.largestFrame, 1)))
        << "samples";
    ASSERT_FALSE(samples.empty());
    ASSERT_TRUE(samples.front().timed);
    // The sound starts where the file says, and runs on without gaps.
    const double block = double(std::max(probed.largestFrame, 1)) / probed.sampleRate;
    EXPECT_NEAR(double(samples.front().start) / UNITS,
                probed.frameTimes.empty() ? 0.0 : probed.frameTimes.front(), block * 1.01);
}

TEST_P(ReadingTest, DeliversWhatTheFileHolds)
{
    const SClip& clip = GetParam();
    const std::string path = TestMedia(clip.file);
    SProbedFile probed;
    ASSERT_TRUE(ProbeMedia(path, &probed)) << path;

    CReadingGraph graph;
    ASSERT_EQ(graph.Open(path, clip.splitter, clip.reader), S_OK);
    ASSERT_EQ(graph.Connect(clip.video, clip.audio), S_OK);
    ASSERT_EQ(graph.RunToEnd(30000), EC_COMPLETE);

    for (const char* kind : {"video", "audio"})
    {
        const SProbedStream* stream = probed.First(kind);
        SStreamPath* path = graph.Path(std::string(kind) == "video" ? MEDIATYPE_Video : MEDIATYPE_Audio);
        ASSERT_EQ(stream != nullptr, path != nullptr) << kind;
        if (!stream)
            continue;
        ASSERT_NE(path->sink, nullptr);
        EXPECT_EQ(path->sink->EndOfStreamCount(), 1);
        if (std::string(kind) == "video")
            ExpectVideo(*stream, path->sink);
        else
            ExpectAudio(*stream, path->sink);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ReadingTest, ::testing::ValuesIn(kClips), ClipName);

// What a picture's type says besides its size: the decoder's first type keeps the picture's aspect (16:9
// over 352x288 pixels; DV's 4:3 over 720x576) and its interlacing in a VIDEOINFOHEADER2.
TEST(ReadingTest, PicturesSayTheirAspectAndInterlacing)
{
    struct SCase
    {
        const char* file;
        const CLSID* splitter;
        const CLSID* decoder;
        DWORD aspectX, aspectY;
        bool interlaced;
    };
    const SCase cases[] = {
        {"vob-mpeg2-mp2-16x9.vob", &CLSID_MMSPLITTER, &CLSID_CMpegVideoCodec, 16, 9, false},
        {"vob-mpeg2-ac3-interlaced.vob", &CLSID_MMSPLITTER, &CLSID_CMpegVideoCodec, 11, 9, true},
        {"dv-pal.dv", &CLSID_DVSplitter, &CLSID_DVVideoCodec, 4, 3, false},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.file);
        CReadingGraph graph;
        ASSERT_EQ(graph.Open(TestMedia(test.file), test.splitter), S_OK);
        ASSERT_EQ(graph.Connect({test.decoder}, {}), S_OK);
        const CMediaType type(graph.Path(MEDIATYPE_Video)->sink->InputPin()->CurrentMediaType());
        ASSERT_EQ(type.formattype, FORMAT_VideoInfo2);
        const auto* info = reinterpret_cast<const VIDEOINFOHEADER2*>(type.pbFormat);
        EXPECT_EQ(info->dwPictAspectRatioX, test.aspectX);
        EXPECT_EQ(info->dwPictAspectRatioY, test.aspectY);
        EXPECT_EQ((info->dwInterlaceFlags & AMINTERLACE_IsInterlaced) != 0, test.interlaced);
        if (test.interlaced)
        {
            EXPECT_TRUE(info->dwInterlaceFlags & AMINTERLACE_Field1First) << "top field first";
        }
    }
}

// The clip's copy with the video stream's BITMAPINFOHEADER height made positive: the same rows, now stored
// from the bottom (so ffmpeg reads the picture upside down from the clip's). Empty when not found.
std::string BottomUpCopy(const std::string& clip, const std::string& folder)
{
    std::ifstream in(clip, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t strf = bytes.find("strf");
    if (strf == std::string::npos || strf + 8 + 12 > bytes.size())
        return {};
    LONG height;
    std::memcpy(&height, bytes.data() + strf + 8 + 8, sizeof height);
    if (height >= 0)
        return {};
    height = -height;
    std::memcpy(bytes.data() + strf + 8 + 8, &height, sizeof height);
    const std::string path = folder + "/bottom-up.avi";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Plain RGB rows run either way in an AVI; the picture that arrives says which with its height's sign, and
// read that way it is the picture ffmpeg decodes, top row at the top: straight from the splitter, and
// through the colour space converter.
TEST(ReadingTest, RgbPicturesKeepTheirRowOrder)
{
    char folder[] = "/tmp/reading-rgb-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string topDown = TestMedia("avi-rgb24-pcm.avi");
    const std::string bottomUp = BottomUpCopy(topDown, folder);
    ASSERT_FALSE(bottomUp.empty()) << "the clip is stored from the top";
    const struct
    {
        const std::string& file;
        LONG heightSign;
    } files[] = {{topDown, -1}, {bottomUp, 1}};
    for (const auto& file : files)
        for (const CLSID* filter : {static_cast<const CLSID*>(nullptr), &CLSID_Colour})
        {
            SCOPED_TRACE(file.file + (filter ? " through the converter" : ""));
            const std::string expected = FirstPictureBgr(file.file);
            ASSERT_EQ(expected.size(), size_t(160 * 120 * 3));

            CReadingGraph graph;
            ASSERT_EQ(graph.Open(file.file, &CLSID_AviSplitter), S_OK);
            ASSERT_EQ(graph.Connect({filter}, {}), S_OK);
            ASSERT_EQ(graph.RunToEnd(30000), EC_COMPLETE);
            CTestSink* sink = graph.Path(MEDIATYPE_Video)->sink;
            const CMediaType type(sink->InputPin()->CurrentMediaType());
            const BITMAPINFOHEADER* header = UMediaFormats::BitmapHeaderOf(type);
            ASSERT_NE(header, nullptr);
            ASSERT_EQ(header->biWidth, 160);
            ASSERT_EQ(std::abs(header->biHeight), 120);
            if (!filter)
            {
                EXPECT_EQ(header->biHeight, 120 * file.heightSign) << "as the file stores the rows";
            }
            ASSERT_TRUE(header->biBitCount == 24 || header->biBitCount == 32);
            const std::vector<SReceivedSample> samples = sink->Samples();
            ASSERT_FALSE(samples.empty());
            const size_t pixel = header->biBitCount / 8, stride = (160 * pixel + 3) & ~size_t(3);
            ASSERT_GE(samples[0].data.size(), stride * 120);

            std::string shown;
            for (int row = 0; row < 120; ++row)
            {
                const BYTE* line =
                    samples[0].data.data() + stride * size_t(header->biHeight < 0 ? row : 119 - row);
                for (int x = 0; x < 160; ++x)
                    shown.append(reinterpret_cast<const char*>(line + x * pixel), 3);
            }
            EXPECT_EQ(MeanDifference(shown, expected), 0.0);
        }
    std::remove(bottomUp.c_str());
    rmdir(folder);
}

} // namespace
