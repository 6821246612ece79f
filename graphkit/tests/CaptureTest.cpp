// The device inputs where the machine has no such device: nothing is left built.

#include "EngineFixture.h"

#include "graphkit/CaptureInputFilters.h"
#include "graphkit/LiveFeedAdministrator.h"
#include "graphkit/ScreenCaptureAdministrator.h"

#include <gtest/gtest.h>

TEST(CaptureInputs, AMissingDeviceFailsTheTaskAndLeavesNothing)
{
    CModuleHome home({"sourcefilters", "effectfilters"});
    CLiveFeedAdministrator live;
    live.SetVideoSource("No Such Camera");
    live.SetAudioSource("No Such Microphone");
    EXPECT_FALSE(live.Create());
    EXPECT_EQ(live.GetGraph(), nullptr);
    EXPECT_EQ(live.GetInputStage(), nullptr);

    // The screen with the sound of a device that is not there.
    CScreenCaptureAdministrator screen;
    screen.SetFilePath((OutputFolder(home) + "/screen.avi").c_str());
    screen.SetSplitterType(SplitterTypeAvi);
    screen.SetVideoType(VideoTypeMotionJpeg);
    screen.SetAudioSource("No Such Microphone");
    screen.SetCaptureAudio(true);
    EXPECT_FALSE(screen.Create());
    EXPECT_EQ(screen.GetGraph(), nullptr);

    // Without the sound, the screen stage delivers video alone.
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    CScreenCaptureInputFilters stage(&graph);
    stage.SetCaptureAudio(false);
    ASSERT_TRUE(stage.Create());
    EXPECT_NE(stage.GetVideoPin()->GetPin(), nullptr);
    EXPECT_EQ(stage.GetAudioPin(), nullptr);
    EXPECT_TRUE(InGraph(graph, "Screen Capture"));
    EXPECT_FALSE(InGraph(graph, "Audio Capture"));
    stage.Release();
    EXPECT_FALSE(InGraph(graph, "Screen Capture"));
}
