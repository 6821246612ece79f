// The file playback tasks: what they find in every clip by trying the containers in the order of its
// extension, and the preview grabbed from its window, the picture where the aspect rules put it.

#include "EngineFixture.h"

#include "graphkit/FilePlaybackAdministrator.h"

#include "corekit/AutoVideoConverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
struct SProbeCase
{
    const char* clip;
    ESplitterType found;
    LONG videoType; // 1: no video
    LONG audioType; // 1: no sound
};

// Every clip that some container reads when tried by its extension.
const SProbeCase kProbeCases[] = {
    {"asf-wmv1-wma2.asf", SplitterTypeWindowsMedia, 13, 6},
    {"avi-cinepak-ima.avi", SplitterTypeAvi, 3, 8},
    {"avi-dv-pcm.avi", SplitterTypeAvi, 5, 0},
    {"avi-mjpeg-odd-pcm8.avi", SplitterTypeAvi, 9, 0},
    {"avi-mjpeg-pcm.avi", SplitterTypeAvi, 9, 0},
    {"avi-mpeg4-mp3.avi", SplitterTypeAvi, 3, 4},
    {"avi-msmpeg4-adpcm.avi", SplitterTypeAvi, 12, 8},
    {"avi-msvideo1.avi", SplitterTypeAvi, 3, 1},
    {"avi-rgb24-pcm.avi", SplitterTypeAvi, 0, 0},
    {"avi-yuy2.avi", SplitterTypeAvi, 0, 1},
    {"mov-aac.mov", SplitterTypeQuickTime, 1, 0},
    {"mov-h264-aac.mov", SplitterTypeQuickTime, 0, 0},
    {"mov-mpeg4-ntsc.mov", SplitterTypeQuickTime, 0, 1},
    {"mov-mpeg4-odd-pcm.mov", SplitterTypeQuickTime, 0, 0},
    {"mov-mpeg4-pcm.mov", SplitterTypeQuickTime, 0, 0},
    {"mp3-stereo.mp3", SplitterTypeMpeg1, 1, 4},
    {"mpg-mpeg1-mp2.mpg", SplitterTypeMpeg1, 10, 5},
    {"ogg-vorbis.ogg", SplitterTypeOgg, 1, 1000},
    // Not an extension of the table: the Windows Media stages first, then the MPEG-1 splitter.
    {"vob-mpeg2-mp2-16x9.vob", SplitterTypeMpeg1, 10, 5},
    {"wav-adpcm.wav", SplitterTypeWav, 1, 8},
    {"wav-alaw.wav", SplitterTypeWav, 1, 8},
    {"wav-pcm16.wav", SplitterTypeWav, 1, 0},
    {"wmv-audio-first.wmv", SplitterTypeWindowsMedia, 13, 6},
    {"wmv-wmv2-wma2.wmv", SplitterTypeWindowsMedia, 13, 6},
};

// ffprobe's "a/b".
double Rate(const std::string& text)
{
    int a = 0, b = 1;
    return std::sscanf(text.c_str(), "%d/%d", &a, &b) == 2 && b ? double(a) / b : 0;
}

std::string CopyTo(const std::string& folder, const char* name, const char* clip)
{
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + name;
    std::filesystem::copy_file(Clip(clip), path, std::filesystem::copy_options::overwrite_existing);
    return path;
}

// A shown window of the preview's size, as the preview panel's.
class CPreviewWindow
{
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    CPreviewWindow()
    {
        EXPECT_TRUE(mWindow.CreateEx(0, nullptr, "Preview", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                     nullptr, nullptr));
    }
    ~CPreviewWindow() { mWindow.DestroyWindow(); }

    CDirectShowWindow* Window() { return &mWindow; }

    // What the window shows, as 24-bit BGR.
    std::string Grab(const CTemporaryHome& home)
    {
        const std::string png = OutputFolder(home) + "/grab.png";
        EXPECT_TRUE(GrabWindowToPng(mWindow.GetSafeHwnd(), png.c_str()));
        std::string shown = Picture(png, "");
        std::filesystem::remove(png);
        return shown;
    }

private:
    CDirectShowWindow mWindow;
};

// The mean of the columns' bytes from first to last (excluded) of a BGR picture.
double ColumnsMean(const std::string& picture, int width, int height, int first, int last)
{
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = first; x < last; ++x)
            for (int c = 0; c < 3; ++c)
                sum += static_cast<unsigned char>(picture[(size_t(y) * width + x) * 3 + c]);
    return sum / (double(last - first) * height * 3);
}

// The preview paused on its first picture, as the preview panel builds it.
bool ShowFirstPicture(CFileAdjustedPlaybackAdministrator& task, CPreviewWindow& window)
{
    task.SetVideoWindow(window.Window());
    if (!task.Create() || !task.Pause())
        return false;
    // The pause completes with the first picture; the window paints it from the renderer's messages.
    const bool paused = PumpUntil([&] { return task.IsPaused(); });
    TestProcessEvents(150);
    return paused;
}
} // namespace

TEST(FilePlayback, EveryClipIsFoundByItsExtensionWithTheFactsFfprobeGives)
{
    CModuleHome home;
    for (const SProbeCase& c : kProbeCases)
    {
        SCOPED_TRACE(c.clip);
        const std::string path = Clip(c.clip);
        CFilePlaybackAdministrator task;
        task.SetFilePath(path.c_str());
        EXPECT_EQ(task.GetDuration(), 0);
        ASSERT_TRUE(task.Create());
        EXPECT_EQ(task.GetSplitterType(), c.found);
        EXPECT_EQ(task.GetVideoType(), c.videoType);
        EXPECT_EQ(task.GetAudioType(), c.audioType);
        EXPECT_EQ(task.HasVideo(), c.videoType != 1);
        EXPECT_EQ(task.HasAudio(), c.audioType != 1);
        EXPECT_NEAR(task.GetDuration(), std::atof(ProbeEntry(path, "format", "duration").c_str()), 0.1);
        if (task.HasVideo())
        {
            EXPECT_EQ(task.GetWidth(), std::atoi(ProbeEntry(path, "v", "width").c_str()));
            EXPECT_EQ(task.GetHeight(), std::atoi(ProbeEntry(path, "v", "height").c_str()));
            EXPECT_NEAR(task.GetFrameRate(), Rate(ProbeEntry(path, "v", "r_frame_rate")), 0.01);
            EXPECT_GT(task.GetAspectRatio(), 1.0);
        }
        else
        {
            EXPECT_EQ(task.GetWidth(), 0);
            EXPECT_EQ(task.GetHeight(), 0);
        }
        if (task.HasAudio())
        {
            EXPECT_EQ(task.GetSampleRate(), ULONG(std::atol(ProbeEntry(path, "a", "sample_rate").c_str())));
            EXPECT_EQ(task.GetChannelCount(), std::atoi(ProbeEntry(path, "a", "channels").c_str()));
            EXPECT_GE(task.GetBitsPerSample(), 8);
        }
        // Released, the facts of the build stay; the formats need the stage.
        task.Release();
        EXPECT_EQ(task.GetSplitterType(), c.found);
        EXPECT_EQ(task.HasVideo(), c.videoType != 1);
        EXPECT_EQ(task.GetWidth(), 0);
        EXPECT_EQ(task.GetSampleRate(), 0u);
        EXPECT_EQ(task.GetDuration(), 0);
    }
}

TEST(FilePlayback, TheExtensionChoosesTheOrderAndOnlyTheFileNameHasOne)
{
    CModuleHome home({"sourcefilters"});
    const std::string folder = OutputFolder(home);
    struct SExtensionCase
    {
        const char* path;
        const char* extension;
    };
    const SExtensionCase extensions[] = {
        {"/clips/a.MOV", "MOV"},        {"/clips/a.b.avi", "avi"}, {"/clips/noextension", ""},
        {"/clips/folder.avi/clip", ""}, {"/clips/trailing.", ""},  {"relative.wmv", "wmv"},
    };
    for (const SExtensionCase& c : extensions)
    {
        CFilePlaybackAdministrator task;
        task.SetFilePath(c.path);
        EXPECT_STREQ(task.GetFileExtension(), c.extension) << c.path;
    }

    struct SOrderCase
    {
        std::string path;
        ESplitterType found;
    };
    const SOrderCase orders[] = {
        // In capitals: the QuickTime stage first.
        {CopyTo(folder, "CLIP.MOV", "mov-mpeg4-pcm.mov"), SplitterTypeQuickTime},
        // What the AVI splitter cannot read, the Windows Media reader after it can.
        {CopyTo(folder, "wmv.avi", "wmv-wmv2-wma2.wmv"), SplitterTypeWindowsMedia},
        // No extension, a dot in the folder: the Windows Media stages first, then the MPEG-1 splitter.
        {CopyTo(folder + "/clips.mpg.avi", "clip", "mpg-mpeg1-mp2.mpg"), SplitterTypeMpeg1},
        {CopyTo(folder + "/clips.ogg", "clip", "wmv-wmv2-wma2.wmv"), SplitterTypeWindowsMedia},
    };
    for (const SOrderCase& c : orders)
    {
        SCOPED_TRACE(c.path);
        CFilePlaybackAdministrator task;
        task.SetFilePath(c.path.c_str());
        ASSERT_TRUE(task.Create());
        EXPECT_EQ(task.GetSplitterType(), c.found);
        EXPECT_EQ(task.GetFilePath(), CString(c.path.c_str()));
    }
}

TEST(FilePlayback, ContainersOutsideTheOrdersAndUnwantedStreams)
{
    CModuleHome home({"sourcefilters"});
    // AC3 is never tried by extension; set, it builds.
    CFilePlaybackAdministrator ac3;
    ac3.SetFilePath(Clip("ac3-stereo.ac3").c_str());
    EXPECT_FALSE(ac3.Create());
    EXPECT_EQ(ac3.GetGraph(), nullptr);
    EXPECT_EQ(ac3.GetInputStage(), nullptr);
    ac3.SetSplitterType(SplitterTypeAc3);
    ASSERT_TRUE(ac3.Create());
    EXPECT_EQ(ac3.GetAudioType(), AudioTypeAc3);
    EXPECT_EQ(ac3.GetVideoType(), VideoTypeNone);
    EXPECT_EQ(ac3.GetSampleRate(), 48000u);

    // A set container that cannot read the file fails; nothing else is tried.
    CFilePlaybackAdministrator wrong;
    wrong.SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
    wrong.SetSplitterType(SplitterTypeWav);
    EXPECT_FALSE(wrong.Create());
    EXPECT_EQ(wrong.GetSplitterType(), SplitterTypeWav);

    // A file no stage reads.
    const std::string junk = OutputFolder(home) + "/junk.avi";
    std::ofstream(junk) << std::string(4096, 'x');
    CFilePlaybackAdministrator unreadable;
    unreadable.SetFilePath(junk.c_str());
    EXPECT_FALSE(unreadable.Create());
    EXPECT_EQ(unreadable.GetSplitterType(), SplitterTypeNone);
    EXPECT_FALSE(unreadable.HasVideo());

    // Only the sound wanted: no video decoder is tried (the splitter's pin stays undecoded), and the
    // types given are replaced by what was found.
    CFilePlaybackAdministrator sound;
    sound.SetFilePath(Clip("avi-msmpeg4-adpcm.avi").c_str());
    sound.SetWantVideo(false);
    sound.SetVideoType(VideoTypeMpeg2);
    sound.SetAudioType(AudioTypeMp3);
    ASSERT_TRUE(sound.Create());
    EXPECT_TRUE(sound.HasAudio());
    EXPECT_EQ(sound.GetVideoType(), EVideoType(0));
    EXPECT_EQ(sound.GetAudioType(), EAudioType(8));
}

TEST(FilePlayback, ThePreviewShowsEveryClipsFirstPictureWhereTheAspectRulesPutIt)
{
    CModuleHome home;
    CPreviewWindow window;
    const int w = CPreviewWindow::kWidth, h = CPreviewWindow::kHeight;
    for (const SProbeCase& c : kProbeCases)
    {
        if (c.videoType == 1)
            continue;
        SCOPED_TRACE(c.clip);
        const std::string path = Clip(c.clip);
        // The probe, then the preview of the output size with the file's aspect letter-boxed into 4:3.
        CFileAdjustedPlaybackAdministrator task;
        task.SetFilePath(path.c_str());
        ASSERT_TRUE(task.Create());
        const double aspect = task.GetAspectRatio();
        CAutoVideoConverter rules;
        rules.SetOriginalWidth(task.GetWidth());
        rules.SetOriginalHeight(task.GetHeight());
        rules.SetTargetWidth(w);
        rules.SetTargetHeight(h);
        rules.SetInputAspectRatio(aspect);
        rules.SetOutputAspectRatio(4.0 / 3.0);
        rules.SetVideoScaling(VideoScalingLetterBox);
        rules.ScaleToOutput();
        task.SetWidth(w);
        task.SetHeight(h);
        task.SetInputAspectRatio(aspect);
        task.SetOutputAspectRatio(4.0 / 3.0);
        task.SetScaling(VideoScalingLetterBox);
        ASSERT_TRUE(ShowFirstPicture(task, window));
        const std::string shown = window.Grab(home);
        ASSERT_EQ(shown.size(), size_t(w) * h * 3);

        const int top = rules.GetOutputY(), bottom = top + rules.GetOutputHeight();
        const int left = rules.GetOutputX(), right = left + rules.GetOutputWidth();
        if (top > 2)
        {
            EXPECT_LT(RowsMean(shown, w, 0, top - 2), 8) << "band above";
            EXPECT_LT(RowsMean(shown, w, bottom + 2, h), 8) << "band below";
        }
        if (left > 2)
        {
            EXPECT_LT(ColumnsMean(shown, w, h, 0, left - 2), 8) << "band left";
            EXPECT_LT(ColumnsMean(shown, w, h, right + 2, w), 8) << "band right";
        }
        // The file's first picture in the rectangle of the rules.
        const std::string expected =
            Picture(path, "scale=" + std::to_string(rules.GetOutputWidth()) + ":" +
                              std::to_string(rules.GetOutputHeight()) +
                              ":flags=bicubic,pad=" + std::to_string(w) + ":" + std::to_string(h) + ":" +
                              std::to_string(left) + ":" + std::to_string(top) + ":black");
        EXPECT_LT(MeanDifference(shown, expected), 10);
        task.Release();
    }
}

TEST(FilePlayback, AWidePictureInEachScalingAndAsDelivered)
{
    CModuleHome home;
    CPreviewWindow window;
    const int w = CPreviewWindow::kWidth, h = CPreviewWindow::kHeight;
    const std::string path = Clip("vob-mpeg2-mp2-16x9.vob");
    // The whole picture stretched, its middle three quarters, or all of it in three quarters of the
    // height between bands.
    const std::string references[] = {
        Picture(path, "scale=320:240:flags=bicubic"),
        Picture(path, "crop=iw*3/4:ih,scale=320:240:flags=bicubic"),
        Picture(path, "scale=320:180:flags=bicubic,pad=320:240:0:30:black"),
    };
    for (TVideoScaling scaling : {VideoScalingScaleToFit, VideoScalingPanScan, VideoScalingLetterBox})
    {
        SCOPED_TRACE(scaling);
        CFileAdjustedPlaybackAdministrator task;
        task.SetFilePath(path.c_str());
        task.SetWidth(w);
        task.SetHeight(h);
        task.SetInputAspectRatio(16.0 / 9.0);
        task.SetOutputAspectRatio(4.0 / 3.0);
        task.SetScaling(scaling);
        ASSERT_TRUE(ShowFirstPicture(task, window));
        EXPECT_TRUE(InGraph(*task.GetGraph(), "Video Scaler"));
        const std::string shown = window.Grab(home);
        ASSERT_EQ(shown.size(), size_t(w) * h * 3);
        const double top = RowsMean(shown, w, 0, 26), bottom = RowsMean(shown, w, 214, h);
        if (scaling == VideoScalingLetterBox)
        {
            EXPECT_LT(top, 8);
            EXPECT_LT(bottom, 8);
        }
        else
        {
            EXPECT_GT(top, 40);
            EXPECT_GT(bottom, 40);
        }
        const double nearest = MeanDifference(shown, references[scaling]);
        EXPECT_LT(nearest, 10);
        for (int other = 0; other < 3; ++other)
            if (other != scaling)
            {
                EXPECT_GT(MeanDifference(shown, references[other]), nearest * 3) << other;
            }
        task.Release();
    }

    // Without a size the renderer takes the picture as delivered, stretched over the window.
    CFileAdjustedPlaybackAdministrator plain;
    plain.SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
    ASSERT_TRUE(ShowFirstPicture(plain, window));
    EXPECT_FALSE(InGraph(*plain.GetGraph(), "Video Scaler"));
    EXPECT_LT(MeanDifference(window.Grab(home), Picture(Clip("avi-mjpeg-pcm.avi"), "")), 10);

    // From the preview the user plays, pauses, seeks and stops.
    ASSERT_TRUE(plain.Play());
    EXPECT_TRUE(PumpUntil([&] { return plain.IsPlaying(); }));
    ASSERT_TRUE(plain.Pause());
    EXPECT_TRUE(PumpUntil([&] { return plain.IsPaused(); }));
    plain.GetGraph()->SetPosition(1.5);
    double position = 0;
    ASSERT_TRUE(plain.GetGraph()->GetPosition(position));
    EXPECT_NEAR(position, 1.5, 0.05);
    EXPECT_TRUE(plain.Stop());
    EXPECT_TRUE(plain.IsStopped());
}
