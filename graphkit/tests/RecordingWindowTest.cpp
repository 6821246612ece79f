// The recording window over a real task: its state texts and the recorded time with pauses left out,
// on a clock the test moves.

#include "EngineFixture.h"

#include "graphkit/FilePlaybackAdministrator.h"
#include "graphkit/RecordingWindow.h"

#include "ui/afx/App.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Runs the recording window against a file playback task and checks its status and timecode
// through play, pause and stop. The subclass replaces the window's clock with a number the test
// advances, and exposes the text update so that it can be triggered at once. State changes reach
// the window through pumped events, so the test waits for the matching status before it moves the
// clock.
class CTestRecordingWindow : public CRecordingWindow
{
public:
    // In milliseconds; it stands still while events are pumped, so real waiting adds nothing to
    // the count.
    DWORD now = 1000;
    void Tick() { UpdateTexts(); }

protected:
    DWORD Now() override { return now; }
};
} // namespace

TEST(RecordingWindow, CountsTheRecordedTimeWithoutThePauses)
{
    CModuleHome home({"sourcefilters"});
    ::setenv("FELDANA_RENDER_NOTHING", "1", 1);
    CWinApp app;
    CTaskWindow events;
    app.m_pMainWnd = CWnd::FromHandle(events.Window()->GetSafeHwnd());
    CTestRecordingWindow window;
    ASSERT_TRUE(
        window.CreateEx(0, nullptr, "Recording", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr));
    EXPECT_EQ(window.GetStatus(), CString("Ready"));
    EXPECT_EQ(window.GetTimecode(), CString("00:00:00"));

    CFilePlaybackAdministrator task;
    task.SetFilePath(Clip("avi-mjpeg-640x480-pcm-20s.avi").c_str());
    task.SetVideoWindow(events.Window());
    ASSERT_TRUE(task.Create());
    window.SetAdministrator(&task);

    // Recording 10 s, paused 5 s, recording 3 s: 13 s recorded.
    ASSERT_TRUE(task.Play());
    // The start must be noted at 1000 before the clock moves; the tick at 11000 then gives 10 s.
    ASSERT_TRUE(PumpUntil([&] { return window.GetStatus() == CString("Recording..."); }));
    window.now += 10000;
    window.Tick();
    EXPECT_EQ(window.GetTimecode(), CString("00:00:10"));
    ASSERT_TRUE(task.Pause());
    ASSERT_TRUE(PumpUntil([&] { return window.GetStatus() == CString("Paused"); }));
    window.now += 5000;
    window.Tick();
    EXPECT_EQ(window.GetTimecode(), CString("00:00:10"));
    ASSERT_TRUE(task.Play());
    ASSERT_TRUE(PumpUntil([&] { return window.GetStatus() == CString("Recording..."); }));
    // The clock goes from 16000 to 19000: 3 s on top of the 10 counted before the pause.
    window.now += 3000;
    window.Tick();
    EXPECT_EQ(window.GetTimecode(), CString("00:00:13"));
    // Told again that it records, the count neither jumps nor wraps.
    window.Play();
    window.now += 1000;
    window.Tick();
    EXPECT_EQ(window.GetTimecode(), CString("00:00:14"));

    ASSERT_TRUE(task.Stop());
    ASSERT_TRUE(PumpUntil([&] { return window.GetStatus() == CString("Ready"); }));
    EXPECT_EQ(window.GetTimecode(), CString("00:00:00"));
    // The task is declared after the window and is destroyed first, so the window is detached from
    // it here.
    window.SetAdministrator(nullptr);
    window.DestroyWindow();
    task.Release();
    app.m_pMainWnd = nullptr;
    ::unsetenv("FELDANA_RENDER_NOTHING");
}
