// The transport bar and the plain seeker view driven on Qt's offscreen platform over a real clip's graph.

#include "EngineFixture.h"

#include "graphkit/FilePlaybackAdministrator.h"
#include "graphkit/PlayBackPanel.h"
#include "graphkit/Resource.h"

#include "ui/afx/App.h"
#include "ui/CommCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Drives the transport bar and the seeker view through their calls and window messages, and checks
// button states, texts and the graph's position. The fixture supplies the module home, an app
// whose main window is the shown parent, and helpers that read a button's state or send its click.
// The first test takes one panel from no graph to a clip's graph, then to a bare graph and back to
// none, so later steps start from the state that earlier ones left.
class PlayBackPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("FELDANA_RENDER_NOTHING", "1", 1);
        ASSERT_TRUE(
            mParent.CreateEx(0, nullptr, "Preview", WS_POPUP | WS_VISIBLE, 0, 0, 480, 40, nullptr, nullptr));
        // The views' timers tick on the main window.
        mApp.m_pMainWnd = &mParent;
    }
    void TearDown() override
    {
        // Cleared while the window still exists, so the app never points at a destroyed one.
        mApp.m_pMainWnd = nullptr;
        mParent.DestroyWindow();
        ::unsetenv("FELDANA_RENDER_NOTHING");
    }

    bool Enabled(CPlayBackPanel& panel, int id)
    {
        return ::IsWindowEnabled(panel.GetDlgItem(id)->GetSafeHwnd());
    }
    void Click(CPlayBackPanel& panel, int id)
    {
        // Sent to the panel, not the button, so a disabled button does not hold the command back.
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          LPARAM(panel.GetDlgItem(id)->GetSafeHwnd()));
        TestProcessEvents(20);
    }

    // Members are destroyed in reverse order: the window first, the module home last.
    CModuleHome mHome{"sourcefilters", "effectfilters"};
    CWinApp mApp;
    CDirectShowWindow mParent;
};
} // namespace

TEST_F(PlayBackPanelTest, TheButtonsFollowTheGraphAndTheSliderItsSeeker)
{
    CPlayBackPanel panel(&mParent);
    ASSERT_TRUE(panel.CreateInWindow(&mParent));
    for (int id : {IDC_PLAYBACK_PLAY, IDC_PLAYBACK_PAUSE, IDC_PLAYBACK_STOP})
        EXPECT_FALSE(Enabled(panel, id)) << id;
    // The buttons are centred: Pause in the middle, Play and Stop beside it.
    CRect client, play, pause, stop;
    panel.GetClientRect(&client);
    panel.GetDlgItem(IDC_PLAYBACK_PAUSE)->GetWindowRect(&pause);
    panel.GetDlgItem(IDC_PLAYBACK_PLAY)->GetWindowRect(&play);
    panel.GetDlgItem(IDC_PLAYBACK_STOP)->GetWindowRect(&stop);
    // GetWindowRect gives screen coordinates; they must be made relative to the panel before
    // comparing with its client rectangle.
    panel.ScreenToClient(&pause);
    panel.ScreenToClient(&play);
    panel.ScreenToClient(&stop);
    // Halving odd widths drops half a pixel, hence the tolerance of 1.
    EXPECT_NEAR(pause.left + pause.Width() / 2, client.Width() / 2, 1);
    EXPECT_EQ(play.right, pause.left);
    EXPECT_EQ(stop.left, pause.right);
    EXPECT_FALSE(::IsWindowVisible(panel.GetSlider().GetSafeHwnd()));

    CFilePlaybackAdministrator task;
    task.SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
    task.SetVideoWindow(&mParent);
    ASSERT_TRUE(task.Create());
    CDirectShowGraph* graph = task.GetGraph();
    // The new graph is stopped, so only Play is offered, and this shows without pumping events.
    panel.SetGraph(graph);
    EXPECT_TRUE(panel.IsSeekerEnabled());
    EXPECT_TRUE(::IsWindowEnabled(panel.GetSlider().GetSafeHwnd()));
    EXPECT_TRUE(Enabled(panel, IDC_PLAYBACK_PLAY));
    EXPECT_FALSE(Enabled(panel, IDC_PLAYBACK_PAUSE));
    EXPECT_FALSE(Enabled(panel, IDC_PLAYBACK_STOP));

    Click(panel, IDC_PLAYBACK_PLAY);
    // Waits for the button as well as the graph, so the checks below do not race the panel's
    // update.
    ASSERT_TRUE(PumpUntil([&] { return graph->IsPlaying() && Enabled(panel, IDC_PLAYBACK_PAUSE); }));
    EXPECT_FALSE(Enabled(panel, IDC_PLAYBACK_PLAY));
    EXPECT_TRUE(Enabled(panel, IDC_PLAYBACK_STOP));
    // The seek timer keeps the slider on the position, in tenths of a second.
    ASSERT_TRUE(PumpUntil([&] { return panel.GetSlider().GetPos() > 0; }));
    EXPECT_EQ(panel.GetSlider().GetRangeMax(), 20);

    // Released at 1.5 s, a graph that is not running pauses there.
    Click(panel, IDC_PLAYBACK_PAUSE);
    ASSERT_TRUE(PumpUntil([&] { return graph->IsPaused(); }));
    panel.GetSlider().SetPos(15);
    // Position 15 is 1.5 s in tenths; the panel learns of the release from this notification,
    // whose header names the slider as sender.
    NMHDR released = {panel.GetSlider().GetSafeHwnd(), UINT_PTR(IDC_PLAYBACK_SLIDER),
                      UINT(NM_RELEASEDCAPTURE)};
    panel.SendMessage(WM_NOTIFY, IDC_PLAYBACK_SLIDER, LPARAM(&released));
    double position = 0;
    ASSERT_TRUE(graph->GetPosition(position));
    EXPECT_NEAR(position, 1.5, 0.05);
    EXPECT_TRUE(graph->IsPaused());

    // Stop rewinds, a stopped graph too.
    Click(panel, IDC_PLAYBACK_STOP);
    EXPECT_TRUE(graph->IsStopped());
    // The variable still holds about 1.5 here, so a value near 0 has to come from the graph.
    ASSERT_TRUE(graph->GetPosition(position));
    EXPECT_NEAR(position, 0, 0.01);
    // Moves the stopped graph off zero; otherwise the second Stop would have nothing to rewind.
    graph->SetPosition(1.0);
    Click(panel, IDC_PLAYBACK_STOP);
    ASSERT_TRUE(graph->GetPosition(position));
    EXPECT_NEAR(position, 0, 0.01);
    EXPECT_FALSE(Enabled(panel, IDC_PLAYBACK_STOP));

    // A graph without a seeker: the slider is disabled and the timer does not run; once a seeker is
    // connected, both start.
    CDirectShowGraph bare;
    ASSERT_TRUE(bare.Create());
    bare.DisconnectSeeker();
    panel.SetGraph(&bare);
    EXPECT_FALSE(panel.IsSeekerEnabled());
    EXPECT_FALSE(::IsWindowEnabled(panel.GetSlider().GetSafeHwnd()));
    // SetGraph is not called again: the panel has to follow the seeker of the graph it already
    // holds.
    bare.ConnectSeeker();
    EXPECT_TRUE(panel.IsSeekerEnabled());
    EXPECT_TRUE(::IsWindowEnabled(panel.GetSlider().GetSafeHwnd()));
    // The graphs are declared after the panel and die before it, so it must let go of them first.
    panel.SetGraph(nullptr);
    panel.DestroyWindow();
    task.Release();
}

TEST_F(PlayBackPanelTest, TheSimpleViewTellsWhetherASeekerIsConnected)
{
    CSimplePlaybackPanel view;
    EXPECT_EQ(view.GetText(), CString("Testing"));
    ASSERT_TRUE(view.CreateEx(0, nullptr, "Seeker", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                              mParent.GetSafeHwnd(), nullptr));
    CFilePlaybackAdministrator task;
    task.SetFilePath(Clip("avi-mjpeg-pcm.avi").c_str());
    ASSERT_TRUE(task.Create());
    view.SetGraph(task.GetGraph());
    EXPECT_EQ(view.GetText(), CString("Connected"));
    // Null detaches the view before the task is released, and gives a text other than the initial
    // one.
    view.SetGraph(nullptr);
    EXPECT_EQ(view.GetText(), CString("Disconnected"));
    view.DestroyWindow();
    task.Release();
}
