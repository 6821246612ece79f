// The graph's event window: events arriving as WM_GRAPHNOTIFY, the pairing of window and graph kept from
// both sides, and what the window paints while no video is shown.

#include "GraphFixture.h"

#include "graphkit/DirectShowWindow.h"

#include "ui/afx/App.h"
#include "ui/TestHook.h"
#include "ui/WinGdi.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
class DirectShowWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            mWindow.CreateEx(0, nullptr, "Video", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr, nullptr));
    }
    void TearDown() override
    {
        if (mWindow.GetSafeHwnd())
            mWindow.DestroyWindow();
    }

    // Runs the UI thread's messages until the condition holds or five seconds passed.
    static bool PumpUntil(const std::function<bool()>& condition)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            TestProcessEvents(5);
        return condition();
    }

    COLORREF Shown(int x, int y)
    {
        HDC dc = ::GetDC(mWindow.GetSafeHwnd());
        COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(mWindow.GetSafeHwnd(), dc);
        return color;
    }
    void Repaint()
    {
        mWindow.Invalidate(FALSE);
        mWindow.UpdateWindow();
        TestProcessEvents();
    }

    CWinApp mApp;
    CDirectShowWindow mWindow;
};
} // namespace

TEST_F(DirectShowWindowTest, TheCompletionArrivesAsAMessageAndNobodyHandlingItStopsTheGraph)
{
    SWrappedGraph g(5);
    ASSERT_TRUE(g.graph->SetVideoWindow(&mWindow));
    EXPECT_EQ(mWindow.GetGraph(), g.graph);
    CRecorder recorder;
    g.graph->AddListener(&recorder);
    g.graph->TurnOffReferenceClock();
    ASSERT_TRUE(g.graph->Play());
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(MessageGraphComplete) == 1; }));
    EXPECT_TRUE(g.graph->IsStopped());
    TestProcessEvents(20);
    EXPECT_EQ(recorder.Count(MessageGraphComplete), 1);
    // The graph lets its window go when it goes.
    g.graph->SetVideoWindow(nullptr);
    EXPECT_EQ(mWindow.GetGraph(), nullptr);
}

TEST_F(DirectShowWindowTest, AListenerDeletingTheGraphInsideTheMessageIsSafe)
{
    auto* g = new SWrappedGraph(5);
    g->graph->SetVideoWindow(&mWindow);
    CRecorder recorder;
    recorder.onMessage = [&](LONG msg, const void* a, const void*)
    {
        if (msg != MessageGraphComplete)
            return;
        *static_cast<LONG*>(const_cast<void*>(a)) = 1;
        delete g;
        g = nullptr;
    };
    g->graph->AddListener(&recorder);
    g->graph->TurnOffReferenceClock();
    ASSERT_TRUE(g->graph->Play());
    ASSERT_TRUE(PumpUntil([&] { return g == nullptr; }));
    // The deleted graph left the window; later messages find no graph.
    EXPECT_EQ(mWindow.GetGraph(), nullptr);
    mWindow.SendMessage(WM_GRAPHNOTIFY);
    TestProcessEvents(20);
    EXPECT_EQ(recorder.Count(MessageGraphComplete), 1);
}

TEST_F(DirectShowWindowTest, OneWindowOneGraphKeptFromBothSides)
{
    CDirectShowGraph first, second;
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(second.Create());
    first.SetVideoWindow(&mWindow);
    EXPECT_EQ(first.GetVideoWindow(), &mWindow);

    // Attached from the window's side: the first graph lets go of the window too.
    mWindow.SetGraph(&second);
    EXPECT_EQ(mWindow.GetGraph(), &second);
    EXPECT_EQ(second.GetVideoWindow(), &mWindow);
    EXPECT_EQ(first.GetVideoWindow(), nullptr);

    // A graph moving to another window leaves this one.
    auto* other = new CDirectShowWindow;
    ASSERT_TRUE(other->CreateEx(0, nullptr, "Other", WS_POPUP, 0, 0, 80, 60, nullptr, nullptr));
    second.SetVideoWindow(other);
    EXPECT_EQ(mWindow.GetGraph(), nullptr);
    EXPECT_EQ(other->GetGraph(), &second);
    // A window destroyed while attached lets its graph go.
    other->DestroyWindow();
    delete other;
    EXPECT_EQ(second.GetVideoWindow(), nullptr);

    // Events reach the window the graph was last given.
    {
        SWrappedGraph g(3, &first);
        mWindow.SetGraph(&first);
        CRecorder recorder;
        first.AddListener(&recorder);
        first.TurnOffReferenceClock();
        ASSERT_TRUE(first.Play());
        ASSERT_TRUE(PumpUntil([&] { return recorder.Count(MessageGraphComplete) == 1; }));
    }
    // A graph destroyed while attached leaves its window.
    {
        CDirectShowGraph last;
        ASSERT_TRUE(last.Create());
        last.SetVideoWindow(&mWindow);
        EXPECT_EQ(first.GetVideoWindow(), nullptr);
    }
    EXPECT_EQ(mWindow.GetGraph(), nullptr);
}

TEST_F(DirectShowWindowTest, PaintsBlackWithItsTextInWhiteAtTheBottom)
{
    Repaint();
    for (POINT p : {POINT{0, 0}, POINT{80, 60}, POINT{159, 119}, POINT{80, 115}})
        EXPECT_EQ(Shown(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;

    mWindow.SetDrawText("No video");
    Repaint();
    int white = 0;
    for (int y = 90; y < 120; ++y)
        for (int x = 40; x < 120; ++x)
            white += Shown(x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 10);
    // Centred on one line at the bottom: nothing above it, nothing at the far sides.
    for (int y = 0; y < 80; y += 4)
        for (int x = 0; x < 160; x += 4)
            ASSERT_EQ(Shown(x, y), RGB(0, 0, 0)) << x << "," << y;
    for (int y = 90; y < 120; ++y)
    {
        EXPECT_EQ(Shown(2, y), RGB(0, 0, 0));
        EXPECT_EQ(Shown(157, y), RGB(0, 0, 0));
    }
}
