// The export of the main program: the video converter administrator writes the test clips to AVI files
// through each encoder here, sized, re-timed and aspect-fitted as asked, with progress; ffprobe and ffmpeg
// read what was written, and the reading filters play it back frame for frame.

#include "EngineFixture.h"

#include "graphkit/FileInputFilters.h"
#include "graphkit/InternalFilters.h"
#include "graphkit/VideoOutputFilter.h"
#include "graphkit/VideoWriterAdministrator.h"
#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
struct SClip
{
    const char* name;
    ESplitterType container;
    bool audio;
};

// Every clip with video that has an input stage (raw DV has none).
const SClip kClips[] = {
    {"mov-h264-aac.mov", SplitterTypeQuickTime, true},
    {"mov-mpeg4-pcm.mov", SplitterTypeQuickTime, true},
    {"mov-mpeg4-odd-pcm.mov", SplitterTypeQuickTime, true},
    {"mov-h264-aac-text.mov", SplitterTypeQuickTime, true},
    {"mov-h264-aac-faststart.mov", SplitterTypeQuickTime, true},
    {"mov-mpeg4-ntsc.mov", SplitterTypeQuickTime, false},
    {"mov-mpeg4-irregular.mov", SplitterTypeQuickTime, false},
    {"avi-mjpeg-pcm.avi", SplitterTypeAvi, true},
    {"avi-mjpeg-odd-pcm8.avi", SplitterTypeAvi, true},
    {"avi-mpeg4-mp3.avi", SplitterTypeAvi, true},
    {"avi-msmpeg4-adpcm.avi", SplitterTypeAvi, true},
    {"avi-dv-pcm.avi", SplitterTypeAvi, true},
    {"avi-cinepak-ima.avi", SplitterTypeAvi, true},
    {"avi-msvideo1.avi", SplitterTypeAvi, false},
    {"avi-rgb24-pcm.avi", SplitterTypeAvi, true},
    {"avi-yuy2.avi", SplitterTypeAvi, false},
    {"mpg-mpeg1-mp2.mpg", SplitterTypeMpeg1, true},
    {"vob-mpeg2-mp2-16x9.vob", SplitterTypeMpeg2, true},
    {"vob-mpeg2-ac3-interlaced.vob", SplitterTypeMpeg2, true},
    {"wmv-wmv2-wma2.wmv", SplitterTypeWindowsMedia, true},
    {"wmv-audio-first.wmv", SplitterTypeWindowsMedia, true},
    {"asf-wmv1-wma2.asf", SplitterTypeWindowsMedia, true},
};

struct SEncoder
{
    EVideoType type;
    const char* codec; // as ffprobe names it
};

double Seconds(const std::string& text)
{
    return std::atof(text.c_str());
}

// ffprobe's "a/b".
double Rate(const std::string& text)
{
    const size_t slash = text.find('/');
    const double divisor = slash == std::string::npos ? 1.0 : std::atof(text.c_str() + slash + 1);
    return divisor == 0 ? 0 : std::atof(text.c_str()) / divisor;
}

// A task set up as the export sets it up for the clip: the input's facts, an AVI file of the encoder at
// 160 x 120 and 25 frames a second, 16-bit stereo sound at 22050 Hz.
void Configure(CVideoConverterAdministrator& task, const SClip& clip, const std::string& output,
               EVideoType video)
{
    const std::string input = Clip(clip.name);
    task.SetInputFile(input.c_str());
    task.SetInputSplitterType(clip.container);
    task.SetInputAudioType(clip.audio ? EAudioType(0) : EAudioType(1));
    task.SetInputDuration(Seconds(ProbeEntry(input, "format", "duration")));
    task.SetFilePath(output.c_str());
    task.SetSplitterType(SplitterTypeAvi);
    task.SetVideoType(video);
    task.SetAudioType(AudioTypePcm);
    task.SetSampleRate(22050);
    task.SetChannelCount(2);
    task.SetBitsPerSample(16);
    task.SetWidth(160);
    task.SetHeight(120);
    task.SetFrameRate(25);
}

// The video frames the reading filters deliver from the file.
size_t PlayedFrames(const std::string& path, ESplitterType container = SplitterTypeAvi)
{
    CDirectShowGraph graph;
    EXPECT_TRUE(graph.Create());
    CFileInputFilters* stage =
        UFiltersUtils::TestFileInputFilters(&graph, path.c_str(), container, EVideoType(0), EAudioType(1));
    if (!stage)
        return 0;
    CTestSinkFilter sink(&graph, "Sink");
    EXPECT_TRUE(sink.Create());
    EXPECT_TRUE(stage->GetVideoPin()->Connect(sink.GetInputPin(), nullptr));
    graph.TurnOffReferenceClock();
    graph.Play();
    EXPECT_TRUE(sink.Sink()->WaitForEndOfStream(30000));
    graph.Stop();
    const size_t frames = sink.Sink()->SampleCount();
    sink.Release();
    stage->Release();
    delete stage;
    return frames;
}

class VideoConverterEncoders : public ::testing::TestWithParam<SEncoder>
{
};
} // namespace

TEST_P(VideoConverterEncoders, ConvertEveryClipToAvi)
{
    CModuleHome home;
    CTaskWindow window;
    const SEncoder encoder = GetParam();
    for (const SClip& clip : kClips)
    {
        SCOPED_TRACE(clip.name);
        const std::string output = OutputFolder(home) + "/" + clip.name + ".avi";
        CVideoConverterAdministrator task;
        Configure(task, clip, output, encoder.type);
        double progress = 0;
        ASSERT_TRUE(
            window.RunToCompletion(task, 120, [&] { progress = std::max(progress, task.GetProgress()); }));
        task.Release();
        EXPECT_NEAR(progress, 1.0, 0.1);

        EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), encoder.codec);
        // DivX wants sizes of multiples of 16, DV its own frame.
        const std::string size = encoder.type == VideoTypeDivx ? "160\n128"
                                 : encoder.type == VideoTypeDv ? "720\n576"
                                                               : "160\n120";
        EXPECT_EQ(ProbeEntry(output, "v", "width,height"), size);
        EXPECT_EQ(ProbeEntry(output, "v", "avg_frame_rate"), "25/1");
        const double duration = Seconds(ProbeEntry(Clip(clip.name), "format", "duration"));
        EXPECT_NEAR(Seconds(ProbeEntry(output, "format", "duration")), duration, 0.15);
        if (clip.audio)
        {
            EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"), "pcm_s16le\n22050\n2");
        }
        else
        {
            EXPECT_EQ(ProbeEntry(output, "a", "codec_name"), "");
        }
        const std::string frames = ProbeEntry(output, "v", "nb_frames");
        EXPECT_EQ(std::to_string(PlayedFrames(output)), frames);
        std::filesystem::remove(output);
    }
}

INSTANTIATE_TEST_SUITE_P(EachEncoder, VideoConverterEncoders,
                         ::testing::Values(SEncoder{VideoTypeDivx, "mpeg4"}, SEncoder{VideoTypeDv, "dvvideo"},
                                           SEncoder{VideoTypeMotionJpeg, "mjpeg"},
                                           SEncoder{VideoTypeCinepak, "cinepak"},
                                           SEncoder{VideoTypeMicrosoftVideo1, "msvideo1"}),
                         [](const ::testing::TestParamInfo<SEncoder>& info)
                         { return std::string(info.param.codec); });

TEST(VideoConverter, TheAudioEncodersOfTheAviStage)
{
    CModuleHome home;
    CTaskWindow window;
    const std::pair<EAudioType, const char*> encoders[] = {
        {AudioTypePcm, "pcm_s16le"},  {AudioTypeMp3, "mp3"},        {AudioTypeALaw, "pcm_alaw"},
        {AudioTypeULaw, "pcm_mulaw"}, {AudioTypeAdpcm, "adpcm_ms"}, {AudioTypeWindowsMediaV2, "wmav2"},
    };
    for (const auto& [audio, codec] : encoders)
    {
        SCOPED_TRACE(codec);
        const std::string output = OutputFolder(home) + "/" + codec + ".avi";
        CVideoConverterAdministrator task;
        Configure(task, kClips[7], output, VideoTypeMotionJpeg);
        task.SetAudioType(audio);
        ASSERT_TRUE(window.RunToCompletion(task));
        task.Release();
        EXPECT_EQ(ProbeEntry(output, "a", "codec_name,sample_rate,channels"),
                  std::string(codec) + "\n22050\n2");
    }
}

TEST(VideoConverter, TheEncodersSizeRules)
{
    CModuleHome home;
    CTaskWindow window;
    struct SCase
    {
        const SClip& clip;
        EVideoType video;
        const char* size;
        double rate;
    };
    // DivX keeps a kept size on its grid of 16; DV takes NTSC's frame for a rate of 27.5 and above.
    const SCase cases[] = {
        {kClips[2], VideoTypeDivx, "176\n112", 30.0},
        {kClips[5], VideoTypeDv, "720\n480", 29.97},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.clip.name);
        const std::string output = OutputFolder(home) + "/sized.avi";
        CVideoConverterAdministrator task;
        Configure(task, c.clip, output, c.video);
        task.SetUseInputSize(true);
        task.SetUseInputFrameRate(true);
        const std::string input = Clip(c.clip.name);
        task.SetInputWidth(static_cast<unsigned short>(std::atoi(ProbeEntry(input, "v", "width").c_str())));
        task.SetInputHeight(static_cast<unsigned short>(std::atoi(ProbeEntry(input, "v", "height").c_str())));
        task.SetInputFrameRate(c.video == VideoTypeDv ? 29.97 : 30.0);
        ASSERT_TRUE(window.RunToCompletion(task));
        task.Release();
        EXPECT_EQ(ProbeEntry(output, "v", "width,height"), c.size);
        EXPECT_NEAR(Rate(ProbeEntry(output, "v", "avg_frame_rate")), c.rate, 0.005);
    }
}

TEST(VideoConverter, AdjustVideoInfoFitsTheOutputToTheEncoder)
{
    struct SCase
    {
        EVideoType video;
        bool keepSize, keepRate;
        unsigned short inputWidth, inputHeight;
        double inputRate;
        unsigned short width, height;
        double rate;
        bool sizeKept, rateKept;
    };
    const SCase cases[] = {
        // DV of a 30 fps input with the rate kept: NTSC's rate and frame, neither kept any more.
        {VideoTypeDv, true, true, 352, 240, 30.0, 720, 480, 29.97, false, false},
        // DV of a PAL-sized 25 fps input: its frame, still kept.
        {VideoTypeDv, true, true, 720, 576, 25.0, 720, 576, 25.0, true, true},
        // DivX of 350 x 262 with the size kept: 352 x 272, so the scaler makes it.
        {VideoTypeDivx, true, false, 350, 262, 25.0, 352, 272, 25.0, false, false},
        {VideoTypeIndeo51, true, true, 321, 240, 25.0, 324, 240, 25.0, false, true},
        // Other encoders change nothing.
        {VideoTypeMotionJpeg, true, true, 350, 262, 25.0, 0, 0, 25.0, true, true},
    };
    for (const SCase& c : cases)
    {
        CVideoConverterAdministrator task;
        task.SetVideoType(c.video);
        task.SetUseInputSize(c.keepSize);
        task.SetUseInputFrameRate(c.keepRate);
        task.SetInputWidth(c.inputWidth);
        task.SetInputHeight(c.inputHeight);
        task.SetInputFrameRate(c.inputRate);
        task.SetFrameRate(25.0);
        task.AdjustVideoInfo();
        EXPECT_EQ(task.GetWidth(), c.width) << c.video;
        EXPECT_EQ(task.GetHeight(), c.height) << c.video;
        EXPECT_DOUBLE_EQ(task.GetFrameRate(), c.rate) << c.video;
        EXPECT_EQ(task.GetUseInputSize(), c.sizeKept) << c.video;
        EXPECT_EQ(task.GetUseInputFrameRate(), c.rateKept) << c.video;
    }
    EXPECT_EQ(CVideoConverterAdministrator::AdjustSize(352, 16), 352);
    EXPECT_EQ(CVideoConverterAdministrator::AdjustSize(353, 16), 368);
}

namespace
{
// A clock of the test's own for the estimates.
DWORD sTicks = 0;
DWORD TestTicks()
{
    return sTicks;
}
} // namespace

TEST(VideoConverter, ProgressAndItsTextShowTheInputAsGiven)
{
    CModuleHome home;
    CTaskWindow window;
    // A name with capitals: it is opened and shown as it is.
    const std::string input = OutputFolder(home) + "/My Clip.AVI";
    std::filesystem::copy_file(Clip("avi-mjpeg-640x480-pcm-20s.avi"), input);
    CVideoConverterAdministrator task;
    Configure(task, kClips[7], OutputFolder(home) + "/out.avi", VideoTypeMotionJpeg);
    task.SetInputFile(input.c_str());
    task.SetInputDuration(20.0);
    CWindowsProgressAction::SetTickSource(&TestTicks);
    sTicks = 5000;
    // The fraction just before and just after each reading of the text, which takes its own.
    std::vector<std::pair<double, double>> progress;
    std::vector<std::string> texts;
    ASSERT_TRUE(window.RunToCompletion(task, 120,
                                       [&]
                                       {
                                           // Each reading two seconds after the last.
                                           sTicks += 2000;
                                           const double before = task.GetProgress();
                                           texts.push_back(task.GetText());
                                           progress.emplace_back(before, task.GetProgress());
                                       }));
    CWindowsProgressAction::SetTickSource(nullptr);
    task.Release();
    ASSERT_FALSE(progress.empty());
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GE(progress[i].first, progress[i - 1].second);
    EXPECT_NEAR(progress.back().second, 1.0, 0.05);
    // Seconds left by the time so far at that fraction, as the estimate rounds them.
    auto left = [](size_t reading, double fraction)
    {
        const double elapsed = 2.0 * double(reading + 1);
        return unsigned(std::trunc(elapsed / fraction * (1 - fraction) + 0.5));
    };
    bool estimated = false;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const std::string prefix = "Converting My Clip.AVI... ";
        ASSERT_EQ(texts[i].compare(0, prefix.size(), prefix), 0) << texts[i];
        const std::string estimate = texts[i].substr(prefix.size());
        const auto [before, after] = progress[i];
        // Between 1 and 99 per cent an estimate of the time left; under a minute here.
        if (before < 0.01 || after > 0.99 || left(i, before) >= 60)
            continue;
        unsigned seconds = 0;
        char unit[16] = {};
        if (estimate.empty() ||
            std::sscanf(estimate.c_str(), "Estimated time left: %u %15s", &seconds, unit) != 2)
        {
            EXPECT_TRUE(estimate.empty() && left(i, after) == 0) << estimate;
            continue;
        }
        EXPECT_GE(seconds, left(i, after)) << estimate;
        EXPECT_LE(seconds, left(i, before)) << estimate;
        EXPECT_STREQ(unit, seconds > 1 ? "seconds" : "second");
        estimated = true;
    }
    EXPECT_TRUE(estimated);
}

TEST(VideoConverter, StoppedHalfWayTheOldFileStaysAndNoPartIsLeft)
{
    CModuleHome home;
    CTaskWindow window;
    const std::string folder = OutputFolder(home);
    const std::string output = folder + "/existing.avi";
    std::ofstream(output) << "the old file";
    CVideoConverterAdministrator task;
    Configure(task, kClips[7], output, VideoTypeMotionJpeg);
    task.SetInputFile(Clip("avi-mjpeg-640x480-pcm-20s.avi").c_str());
    task.SetInputDuration(20.0);
    task.SetVideoWindow(window.Window());
    ASSERT_TRUE(task.Create());
    ASSERT_TRUE(task.Play());
    ASSERT_TRUE(PumpUntil([&] { return task.GetProgress() > 0.2; }, 60));
    EXPECT_TRUE(task.Stop());
    task.Release();
    std::ifstream file(output);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "the old file");
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries += entry.path() != output;
    EXPECT_EQ(entries, 0u);
}

TEST(VideoConverter, TheInputIsNeverTheOutput)
{
    CModuleHome home;
    const std::string folder = OutputFolder(home);
    const std::string input = folder + "/clip.avi";
    std::filesystem::copy_file(Clip("avi-mjpeg-pcm.avi"), input);
    std::filesystem::create_symlink(input, folder + "/link.avi");
    std::filesystem::create_directory(folder + "/sub");
    const std::string size = std::to_string(std::filesystem::file_size(input));
    for (const std::string& output :
         {input, folder + "/link.avi", folder + "/sub/../clip.avi", folder + "/./clip.avi"})
    {
        SCOPED_TRACE(output);
        CVideoConverterAdministrator task;
        Configure(task, kClips[7], output, VideoTypeMotionJpeg);
        task.SetInputFile(input.c_str());
        EXPECT_FALSE(task.Create());
        EXPECT_EQ(task.GetGraph(), nullptr);
        EXPECT_EQ(std::to_string(std::filesystem::file_size(input)), size);
    }
    // A name that differs in case only is another file here.
    CTaskWindow window;
    CVideoConverterAdministrator task;
    Configure(task, kClips[7], folder + "/CLIP.avi", VideoTypeMotionJpeg);
    task.SetInputFile(input.c_str());
    ASSERT_TRUE(window.RunToCompletion(task));
    task.Release();
    EXPECT_EQ(ProbeEntry(folder + "/CLIP.avi", "v", "codec_name"), "mjpeg");
    EXPECT_EQ(std::to_string(std::filesystem::file_size(input)), size);
}

TEST(VideoConverter, ScalerAndRegulatorOnlyWhereAsked)
{
    CModuleHome home;
    // Kept size and rate: neither scaler nor regulator.
    {
        CVideoConverterAdministrator task;
        Configure(task, kClips[7], OutputFolder(home) + "/kept.avi", VideoTypeMotionJpeg);
        task.SetUseInputSize(true);
        task.SetUseInputFrameRate(true);
        // Scale to fit never changes the aspect by itself.
        task.SetInputAspectRatio(4.0 / 3.0);
        task.SetOutputAspectRatio(16.0 / 9.0);
        task.SetScaling(VideoScalingScaleToFit);
        ASSERT_TRUE(task.Create());
        auto* stage = static_cast<CVideoOutputFilter*>(task.GetOutputStage());
        EXPECT_EQ(stage->GetVideoScaler(), nullptr);
        EXPECT_EQ(stage->GetPulseRegulator(), nullptr);
        EXPECT_EQ(stage->GetRgbConverter(), nullptr);
        EXPECT_TRUE(InGraph(*task.GetGraph(), "Avi Mux"));
        EXPECT_TRUE(InGraph(*task.GetGraph(), "File Writer"));
    }
    // An aspect change under letter box brings the scaler; timecode regulation the regulator.
    CVideoConverterAdministrator task;
    Configure(task, kClips[7], OutputFolder(home) + "/boxed.avi", VideoTypeMotionJpeg);
    task.SetUseInputSize(true);
    task.SetUseInputFrameRate(true);
    task.SetRegulateTimecode(true);
    task.SetInputAspectRatio(16.0 / 9.0);
    task.SetScaling(VideoScalingLetterBox);
    ASSERT_TRUE(task.Create());
    EXPECT_TRUE(InGraph(*task.GetGraph(), "Video Scaler"));
    EXPECT_TRUE(InGraph(*task.GetGraph(), "Pulse Regulator"));
}

TEST(VideoConverter, WhatCannotBeBuiltFailsCleanly)
{
    CModuleHome home;
    const std::string folder = OutputFolder(home);
    struct SCase
    {
        const char* why;
        std::function<void(CVideoConverterAdministrator&)> set;
    };
    const SCase cases[] = {
        {"an encoder not installed",
         [](CVideoConverterAdministrator& t) { t.SetVideoType(VideoTypeIndeo51); }},
        {"a container without video writer",
         [](CVideoConverterAdministrator& t) { t.SetSplitterType(SplitterTypeWav); }},
        {"an input of another container",
         [](CVideoConverterAdministrator& t) { t.SetInputSplitterType(SplitterTypeWav); }},
        {"a folder that cannot be made",
         [&](CVideoConverterAdministrator& t) { t.SetFilePath("/proc/no/such/folder/out.avi"); }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.why);
        CVideoConverterAdministrator task;
        Configure(task, kClips[7], folder + "/failed.avi", VideoTypeMotionJpeg);
        c.set(task);
        EXPECT_FALSE(task.Create());
        EXPECT_EQ(task.GetGraph(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(folder + "/failed.avi"));
    }
}

TEST(VideoConverter, DamagedInputsEndOneWayOrTheOther)
{
    CModuleHome home;
    CTaskWindow window;
    const std::pair<const char*, ESplitterType> clips[] = {
        {"avi-mjpeg-pcm-truncated.avi", SplitterTypeAvi},
        {"avi-mjpeg-pcm-corrupted.avi", SplitterTypeAvi},
        {"mpg-mpeg1-mp2-truncated.mpg", SplitterTypeMpeg1},
        {"mpg-mpeg1-mp2-corrupted.mpg", SplitterTypeMpeg1},
        {"wmv-wmv2-wma2-truncated.wmv", SplitterTypeWindowsMedia},
        {"wmv-wmv2-wma2-corrupted.wmv", SplitterTypeWindowsMedia},
        {"mov-h264-aac-truncated.mov", SplitterTypeQuickTime},
        {"mov-mpeg4-pcm-truncated.mov", SplitterTypeQuickTime},
    };
    for (const auto& [name, container] : clips)
    {
        SCOPED_TRACE(name);
        const std::string output = OutputFolder(home) + "/damaged.avi";
        CVideoConverterAdministrator task;
        const SClip clip{name, container, true};
        Configure(task, clip, output, VideoTypeMotionJpeg);
        task.SetVideoWindow(window.Window());
        if (!task.Create())
            continue;
        CRecorder recorder;
        task.AddListener(&recorder);
        ASSERT_TRUE(task.Play());
        // Whatever can be read is written, and the task ends.
        EXPECT_TRUE(PumpUntil([&] { return recorder.Count(MessageGraphComplete) > 0; }, 60));
        task.RemoveListener(&recorder);
        task.Release();
        EXPECT_EQ(ProbeEntry(output, "v", "codec_name"), "mjpeg");
        std::filesystem::remove(output);
    }
}

TEST(VideoConverter, TheDiscSizesFitA16By9PictureAsTheScalingSays)
{
    CModuleHome home;
    CTaskWindow window;
    struct SSize
    {
        const char* preset;
        EVideoType video;
        int width, height;
    };
    const SSize sizes[] = {
        {"DVD", VideoTypeMotionJpeg, 720, 576},
        {"SVCD", VideoTypeMotionJpeg, 480, 576},
        {"VCD", VideoTypeMotionJpeg, 352, 288},
        {"DV", VideoTypeDv, 720, 576},
    };
    const SClip& wide = kClips[17];
    const std::string input = Clip(wide.name);
    for (const SSize& size : sizes)
    {
        const std::string w = std::to_string(size.width), h = std::to_string(size.height);
        // What each scaling should show, made by ffmpeg from the input's first picture: the whole picture
        // stretched, its middle three quarters, or all of it in three quarters of the height between bands.
        const std::string references[] = {
            Picture(input, "scale=" + w + ":" + h + ":flags=bicubic"),
            Picture(input, "crop=iw*3/4:ih,scale=" + w + ":" + h + ":flags=bicubic"),
            Picture(input, "scale=" + w + ":" + std::to_string(size.height * 3 / 4) + ":flags=bicubic,pad=" +
                               w + ":" + h + ":0:" + std::to_string(size.height / 8) + ":black"),
        };
        for (TVideoScaling scaling : {VideoScalingScaleToFit, VideoScalingPanScan, VideoScalingLetterBox})
        {
            SCOPED_TRACE(std::string(size.preset) + " scaling " + std::to_string(scaling));
            const std::string output = OutputFolder(home) + "/" + size.preset + ".avi";
            CVideoConverterAdministrator task;
            Configure(task, wide, output, size.video);
            task.SetWidth(static_cast<unsigned short>(size.width));
            task.SetHeight(static_cast<unsigned short>(size.height));
            task.SetInputAspectRatio(16.0 / 9.0);
            task.SetOutputAspectRatio(4.0 / 3.0);
            task.SetScaling(scaling);
            ASSERT_TRUE(window.RunToCompletion(task));
            task.Release();
            const std::string shown = Picture(output, "");
            ASSERT_EQ(shown.size(), size_t(size.width) * size.height * 3);
            // The bands of the letter box are black, and only there.
            const double top = RowsMean(shown, size.width, 0, size.height / 10);
            const double middle = RowsMean(shown, size.width, size.height * 2 / 5, size.height * 3 / 5);
            const double bottom = RowsMean(shown, size.width, size.height * 9 / 10, size.height);
            EXPECT_GT(middle, 40);
            if (scaling == VideoScalingLetterBox)
            {
                EXPECT_LT(top, 24);
                EXPECT_LT(bottom, 24);
            }
            else
            {
                EXPECT_GT(top, 40);
                EXPECT_GT(bottom, 40);
            }
            // Nearest to the picture of its scaling, by far.
            const double expected = MeanDifference(shown, references[scaling]);
            EXPECT_LT(expected, 8);
            for (int other = 0; other < 3; ++other)
            {
                if (other != scaling)
                {
                    EXPECT_GT(MeanDifference(shown, references[other]), expected * 4) << other;
                }
            }
        }
    }
}

TEST(VideoConverter, WindowsMediaFilesOfAVersion8Profile)
{
    CModuleHome home;
    CTaskWindow window;
    CWindowsMediaSystem system;
    CWmProfile* profile = system.FindCloseMatch(8, 300000, true, true);
    ASSERT_NE(profile, nullptr);
    // "WMV8 video 320x240 25 fps, ...": the size and rate the profile decides.
    const std::string name = profile->GetName().GetString();
    int width = 0, height = 0, rate = 0;
    ASSERT_EQ(std::sscanf(name.c_str(), "WMV8 video %dx%d %d fps", &width, &height, &rate), 3) << name;
    const std::string size = std::to_string(width) + "\n" + std::to_string(height);
    for (const SClip& clip : {kClips[7], kClips[1], kClips[16], kClips[19], kClips[13]})
    {
        SCOPED_TRACE(clip.name);
        const std::string output = OutputFolder(home) + "/" + clip.name + ".wmv";
        CVideoConverterAdministrator task;
        Configure(task, clip, output, VideoTypeMotionJpeg);
        task.SetSplitterType(SplitterTypeWindowsMedia);
        task.SetProfile(name.c_str());
        // Whatever the size and rate settings say, the profile decides: no scaler, no regulator.
        task.SetWidth(176);
        task.SetHeight(144);
        task.SetFrameRate(10);
        double progress = 0;
        ASSERT_TRUE(
            window.RunToCompletion(task, 120, [&] { progress = std::max(progress, task.GetProgress()); }));
        EXPECT_FALSE(InGraph(*task.GetGraph(), "Video Scaler"));
        EXPECT_FALSE(InGraph(*task.GetGraph(), "Pulse Regulator"));
        task.Release();
        EXPECT_NEAR(progress, 1.0, 0.1);
        EXPECT_EQ(ProbeEntry(output, "v", "codec_name,width,height"), "wmv2\n" + size);
        EXPECT_NEAR(Rate(ProbeEntry(output, "v", "avg_frame_rate")), rate, 0.01);
        const double duration = Seconds(ProbeEntry(Clip(clip.name), "format", "duration"));
        EXPECT_NEAR(Seconds(ProbeEntry(output, "format", "duration")), duration, 0.2);
        // An input without sound: the writer is told to include none.
        EXPECT_EQ(ProbeEntry(output, "a", "codec_name"), clip.audio ? "wmav2" : "");
        EXPECT_EQ(std::to_string(PlayedFrames(output, SplitterTypeWindowsMedia)),
                  ProbeEntry(output, "v", "nb_read_frames"));
        std::filesystem::remove(output);
    }
}
