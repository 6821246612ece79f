// Screen recordings of a virtual X server, over a window the test painted: into AVI and into Windows
// Media files that ffprobe reads back.

#include "EngineFixture.h"

#include "graphkit/ScreenCaptureAdministrator.h"
#include "graphkit/WindowsMediaSystem.h"
#include "graphkit/WmProfile.h"

#include "ui/testing/X11TestWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
const COLORREF kPainted = RGB(30, 160, 220);

// Records for the seconds given, measured from the start of the recording.
bool Record(CScreenCaptureAdministrator& task, CTaskWindow& window, double seconds)
{
    task.SetVideoWindow(window.Window());
    if (!task.Create() || !task.Play())
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, int(seconds) + 2);
    const bool stopped = task.Stop();
    task.Release();
    return stopped;
}

void Configure(CScreenCaptureAdministrator& task, const std::string& output)
{
    task.SetFilePath(output.c_str());
    task.SetCapture(ScreenCaptureRegion);
    task.SetCaptureX(200);
    task.SetCaptureY(100);
    task.SetCaptureWidth(160);
    task.SetCaptureHeight(120);
    task.SetCaptureCursor(false);
    task.SetCaptureAudio(false);
    task.SetFrameRate(10);
    task.SetWidth(160);
    task.SetHeight(120);
    task.SetAudioType(AudioTypePcm);
}

int Frames(const std::string& file)
{
    return std::atoi(ProbeEntry(file, "v", "nb_read_frames").c_str());
}

// Three seconds at ten frames: 30 frames over the three seconds. A frame grabbed late (a loaded machine,
// a slow encoder holding the capture up) keeps its real time and leaves a gap, so fewer may come, never
// more, and the file lasts the recording all the same.
void ExpectThreeSecondsAtTen(const std::string& file)
{
    const int frames = Frames(file);
    EXPECT_LE(frames, 31);
    EXPECT_GE(frames, 20);
    // The stop comes at three seconds of wall time; the last frames of a loaded machine may miss it.
    EXPECT_NEAR(std::atof(ProbeEntry(file, "format", "duration").c_str()), 3.0, 0.5);
}
} // namespace

TEST(ScreenRecording, ThreeSecondsAtTenFramesIntoAviAndWindowsMedia)
{
    if (!HaveX11Display())
        GTEST_SKIP() << "no X11 display";
    CModuleHome home;
    CX11TestWindow painted(200, 100, 160, 120);
    ASSERT_TRUE(painted.IsOpen());
    painted.Paint([](int, int) { return kPainted; });
    CTaskWindow window;
    const std::string folder = OutputFolder(home);

    // AVI, the sound not recorded: video only.
    const std::string avi = folder + "/screen.avi";
    CScreenCaptureAdministrator aviTask;
    Configure(aviTask, avi);
    aviTask.SetSplitterType(SplitterTypeAvi);
    aviTask.SetVideoType(VideoTypeMotionJpeg);
    ASSERT_TRUE(Record(aviTask, window, 3.0));
    EXPECT_EQ(ProbeEntry(avi, "v", "codec_name"), "mjpeg");
    EXPECT_EQ(ProbeEntry(avi, "v", "width,height"), "160\n120");
    ExpectThreeSecondsAtTen(avi);
    EXPECT_EQ(ProbeEntry(avi, "a", "codec_name"), "");
    // What was recorded is the painted window.
    const std::string picture = Picture(avi, "");
    ASSERT_EQ(picture.size(), size_t(160 * 120 * 3));
    const size_t middle = (60 * 160 + 80) * 3;
    EXPECT_NEAR(static_cast<unsigned char>(picture[middle]), GetBValue(kPainted), 16);
    EXPECT_NEAR(static_cast<unsigned char>(picture[middle + 1]), GetGValue(kPainted), 16);
    EXPECT_NEAR(static_cast<unsigned char>(picture[middle + 2]), GetRValue(kPainted), 16);

    // Windows Media, a profile of version 8 with video.
    CWindowsMediaSystem system;
    CWmProfile* profile = system.FindCloseMatch(8, 300000, true, true);
    ASSERT_NE(profile, nullptr);
    const std::string name = profile->GetName().GetString();
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(name.c_str(), "WMV8 video %dx%d", &width, &height), 2) << name;
    const std::string wmv = folder + "/screen.wmv";
    CScreenCaptureAdministrator wmvTask;
    Configure(wmvTask, wmv);
    wmvTask.SetSplitterType(SplitterTypeWindowsMedia);
    wmvTask.SetProfile(name.c_str());
    ASSERT_TRUE(Record(wmvTask, window, 3.0));
    EXPECT_EQ(ProbeEntry(wmv, "v", "codec_name"), "wmv2");
    EXPECT_EQ(ProbeEntry(wmv, "v", "width,height"), std::to_string(width) + "\n" + std::to_string(height));
    ExpectThreeSecondsAtTen(wmv);
}
