// The graph's event window: events arriving as WM_GRAPHNOTIFY, the pairing of window and graph kept from
// both sides, and what the window paints while no video is shown.

#include "GraphFixture.h"

#include "graphkit/DirectShowInterface.h"
#include "graphkit/DirectShowWindow.h"

#include "ui/afx/App.h"
#include "ui/TestHook.h"
#include "ui/WinGdi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace
{
class DirectShowWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            mWindow.CreateEx(0, nullptr, "Video", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr, nullptr));
        // The views' window timers tick on the main window.
        mApp.m_pMainWnd = &mWindow;
    }
    void TearDown() override
    {
        mApp.m_pMainWnd = nullptr;
        if (mWindow.GetSafeHwnd())
            mWindow.DestroyWindow();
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

namespace
{
// Takes the one file it is told, and notes every path it is offered.
class CDropTaker : public CListener
{
public:
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg != MessageFileDropped)
            return CListener::ListenToMessage(msg, a, b);
        std::string path = static_cast<const char*>(a);
        offered.push_back(path);
        waiting = waiting && ::GetCursor() == ::LoadCursor(nullptr, IDC_WAIT);
        if (path == taken)
            *static_cast<bool*>(const_cast<void*>(b)) = true;
        return true;
    }
    std::string taken;
    std::vector<std::string> offered;
    bool waiting = true; // the wait cursor showed at every offer
};
} // namespace

TEST_F(DirectShowWindowTest, DroppedFilesAreOfferedInOrderUpToTheFirstTaken)
{
    CTemporaryHome home;
    const std::string folder = home.Folder() + "/clips/";
    std::filesystem::create_directories(folder);
    for (const char* name : {"1.avi", "2.avi", "3.avi", "4.avi"})
        std::ofstream(folder + name) << "x";
    const std::string first = home.Folder() + "/first.avi", second = home.Folder() + "/second clip.avi",
                      third = home.Folder() + "/third.avi";
    for (const std::string& file : {first, second, third})
        std::ofstream(file) << "x";

    CDropTaker taker;
    mWindow.AddListener(&taker);
    EXPECT_FALSE(TestDropFiles(mWindow.GetSafeHwnd(), {first}, 10, 10)); // drops not enabled yet
    mWindow.DragAcceptFiles(TRUE);

    // Two files, the first refused, the second taken: nothing after it is offered.
    taker.taken = second;
    ASSERT_TRUE(TestDropFiles(mWindow.GetSafeHwnd(), {first, second, third}, 10, 10));
    TestProcessEvents(20);
    EXPECT_EQ(taker.offered, (std::vector<std::string>{first, second}));
    EXPECT_TRUE(taker.waiting);
    EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));

    // A folder whose third entry is taken: its entries up to that one, and no path after the folder.
    taker.offered.clear();
    taker.taken = folder + "3.avi";
    ASSERT_TRUE(TestDropFiles(mWindow.GetSafeHwnd(), {folder, third}, 10, 10));
    TestProcessEvents(20);
    EXPECT_EQ(taker.offered,
              (std::vector<std::string>{folder + "1.avi", folder + "2.avi", folder + "3.avi"}));

    // Nobody takes anything: every path is offered.
    taker.offered.clear();
    taker.taken.clear();
    ASSERT_TRUE(TestDropFiles(mWindow.GetSafeHwnd(), {first, third}, 10, 10));
    TestProcessEvents(20);
    EXPECT_EQ(taker.offered, (std::vector<std::string>{first, third}));
    EXPECT_FALSE(mWindow.ImportPath(static_cast<CPath*>(nullptr), nullptr));
}

namespace
{
class CTestView : public CDirectShowInterface
{
public:
    void ReflectState() override { ++states; }
    void ReflectSeeker() override { ++ticks; }
    int states = 0;
    int ticks = 0;
};
} // namespace

TEST_F(DirectShowWindowTest, AViewTicksWhileItsGraphHasASeeker)
{
    CTestView view;
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    graph.DisconnectSeeker();

    // Attached to a graph without seeker: no ticks until one is connected.
    view.SetGraph(&graph);
    EXPECT_EQ(view.states, 1);
    EXPECT_FALSE(view.IsSeekerEnabled());
    TestProcessEvents(50);
    EXPECT_EQ(view.ticks, 0);
    graph.ConnectSeeker();
    EXPECT_TRUE(view.IsSeekerEnabled());
    ASSERT_TRUE(PumpUntil([&] { return view.ticks >= 3; }));
    graph.DisconnectSeeker();
    EXPECT_FALSE(view.IsSeekerEnabled());
    graph.ConnectSeeker();

    // State changes are reflected; a detached view stops ticking.
    graph.Pause();
    graph.Stop();
    EXPECT_EQ(view.states, 3);
    view.SetGraph(nullptr);
    EXPECT_FALSE(view.IsSeekerEnabled());
    EXPECT_EQ(view.states, 4);
    graph.Pause();
    EXPECT_EQ(view.states, 4);
}

TEST_F(DirectShowWindowTest, AViewLeavesTheCompletionToOthersAndForgetsADestroyedGraph)
{
    CTestView view;
    {
        SWrappedGraph g(3);
        view.SetGraph(g.graph);
        EXPECT_TRUE(view.IsSeekerEnabled());
        g.graph->TurnOffReferenceClock();
        ASSERT_TRUE(g.graph->Play());
        ASSERT_TRUE(g.WaitForCompletion(5000));
        // The view leaves the handled flag alone: the graph stops and rewinds itself.
        g.graph->HandleEvent(0, 0);
        EXPECT_TRUE(g.graph->IsStopped());
        double position = -1;
        ASSERT_TRUE(g.graph->GetPosition(position));
        EXPECT_EQ(position, 0);
    }
    // The graph went while followed: the view no longer names it, nor ticks.
    EXPECT_EQ(view.GetGraph(), nullptr);
    EXPECT_FALSE(view.IsSeekerEnabled());
}

namespace
{
class CVideoRendererFilter : public CSinkFilter
{
public:
    CVideoRendererFilter(CDirectShowGraph* graph, const char* name) : CSinkFilter(graph, name)
    {
        mClassId = CLSID_VideoRenderer;
    }
};
} // namespace

TEST_F(DirectShowWindowTest, TheVideoRendererBecomesAChildFillingTheWindow)
{
    CDirectShowGraph graph;
    ASSERT_TRUE(graph.Create());
    EXPECT_FALSE(graph.ShowWindow(true)); // no renderer to show yet
    CTestSourceFilter source(&graph, "Source");
    CVideoRendererFilter renderer(&graph, "Video Renderer");
    ASSERT_TRUE(source.Create());
    ASSERT_TRUE(renderer.Create());
    source.AddFrames(u"Output", 2);
    ASSERT_TRUE(source.GetOutputPin()->Connect(renderer.GetInputPin(), nullptr));

    graph.SetVideoWindow(&mWindow);
    HWND child = ::GetWindow(mWindow.GetSafeHwnd(), GW_CHILD);
    ASSERT_NE(child, nullptr);
    CRect client, placed;
    mWindow.GetClientRect(&client);
    ::GetWindowRect(child, &placed);
    mWindow.ScreenToClient(&placed);
    EXPECT_EQ(placed, client);
    EXPECT_EQ(DWORD(::GetWindowLong(child, GWL_STYLE)) & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              DWORD(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_TRUE(graph.ShowWindow(true));
    EXPECT_TRUE(::IsWindowVisible(child));
    EXPECT_TRUE(graph.ShowWindow(false));
    EXPECT_FALSE(::IsWindowVisible(child));
    EXPECT_FALSE(graph.ShowFullScreen(true)); // the renderer has no full-screen mode
    EXPECT_TRUE(graph.ShowFullScreen(false));

    // Detached, the window holds the renderer no more.
    graph.SetVideoWindow(nullptr);
    EXPECT_EQ(::GetWindow(mWindow.GetSafeHwnd(), GW_CHILD), nullptr);
}
