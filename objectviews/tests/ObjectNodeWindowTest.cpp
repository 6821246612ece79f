// The node window and the node drag indicator: painting with the window's mapping, dragging a node with
// the mouse through the real window on Qt's offscreen platform, and drags that cannot finish.

#include "objectviews/ObjectNodeWindow.h"
#include "objectviews/DragIndicator.h"
#include "objectviews/ObjectNode.h"
#include "objectviews/tests/ViewTest.h"

#include "ui/TestHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace viewtest;

namespace
{
// The drag's calls, and the paints apart from them (a paint may come at any time).
std::vector<std::string> sLog;
std::vector<std::string> sPaints;

// Counts its drawings (each one inverts the feedback) and its end.
class CLoggedIndicator : public objectviews::CDragIndicator
{
public:
    CLoggedIndicator(CWnd* window, std::string name)
        : CDragIndicator(window, 1.0, 1.0, 0, 0), mName(std::move(name))
    {
        SetDragType(static_cast<DragT>(1));
    }
    ~CLoggedIndicator() override { sLog.push_back("delete indicator of " + mName); }
    void Draw(CDC* dc) override
    {
        EXPECT_NE(dc, nullptr);
        sLog.push_back("draw " + mName);
    }

private:
    std::string mName;
};

// A node that logs the calls it gets; "beta" nodes can be dragged. hook runs once, at its first
// ProcessDragging.
class CLoggedNode : public CObjectNode
{
public:
    explicit CLoggedNode(CObjectDisplay* parent) : CObjectNode(parent) {}
    void DrawSelf(CDC*, double xScale, double yScale, int xOrigin, int yOrigin) override
    {
        char text[96];
        std::snprintf(text, sizeof(text), "draw %s %.1f %.1f %d %d", Name().c_str(), xScale, yScale, xOrigin,
                      yOrigin);
        sPaints.push_back(text);
    }
    objectviews::CDragIndicator* StartDragging(CPoint&, double, double, int, int) override
    {
        sLog.push_back("start " + Name());
        if (Name() != "beta")
            return nullptr;
        return new CLoggedIndicator(CWnd::FromHandle(window), Name());
    }
    void ProcessDragging(objectviews::CDragIndicator* indicator, CPoint&, double, double, int, int) override
    {
        sLog.push_back("process " + Name());
        indicator->Refresh(true);
        // The last thing: the hook may remove this very node.
        if (hook)
            std::exchange(hook, nullptr)();
    }
    void StopDragging(objectviews::CDragIndicator*, CPoint&, double, double, int, int) override
    {
        sLog.push_back("stop " + Name());
    }
    void DragAction(objectviews::CDragIndicator*, double, double, int, int) override
    {
        sLog.push_back("action " + Name());
    }
    std::string Name() { return NameOf(GetObjectA()); }

    HWND window = nullptr;
    static std::function<void()> hook;
};
std::function<void()> CLoggedNode::hook;

class CTestNodeWindow : public CObjectNodeWindow
{
public:
    CObjectDisplay* CreateChildDisplay(CPersistObject* object) override
    {
        if (!object)
            return nullptr;
        auto* node = new CLoggedNode(this);
        node->window = m_hWnd;
        return node;
    }
    double GetXScale() override { return xScale; }
    double GetYScale() override { return yScale; }
    int GetXOrigin() override { return xOrigin; }
    int GetYOrigin() override { return yOrigin; }

    double xScale = 1.0;
    double yScale = 1.0;
    int xOrigin = 0;
    int yOrigin = 0;
};

class ObjectNodeWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        sLog.clear();
        CLoggedNode::hook = nullptr;
        host = MakeHost();
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(window.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), host, 100));
        TestProcessEvents();
    }
    void TearDown() override
    {
        window.DestroyWindow();
        host->DestroyWindow();
    }

    void Paint()
    {
        sPaints.clear();
        window.Invalidate(FALSE);
        window.UpdateWindow();
        TestProcessEvents();
    }

    CFrameWnd* host = nullptr;
    CTestNodeWindow window;
};

TEST_F(ObjectNodeWindow, NodesPaintWithTheWindowsMapping)
{
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta"}));
    window.SetObject(items.get());
    Paint();
    EXPECT_EQ(sPaints, (std::vector<std::string>{"draw alpha 1.0 1.0 0 0", "draw beta 1.0 1.0 0 0"}));

    window.xScale = 2.0;
    window.yScale = 0.5;
    window.xOrigin = 10;
    window.yOrigin = 20;
    Paint();
    EXPECT_EQ(sPaints, (std::vector<std::string>{"draw alpha 2.0 0.5 10 20", "draw beta 2.0 0.5 10 20"}));

    // A node's Redraw repaints the window; each display's handle is its own address.
    sPaints.clear();
    window.GetChildDisplay(0)->Redraw();
    window.UpdateWindow();
    EXPECT_EQ(sPaints.size(), 2u);
    CObjectDisplay* first = window.GetChildDisplay(0);
    EXPECT_EQ(window.GetChildDisplayHandle(first), reinterpret_cast<LONG_PTR>(first));
    EXPECT_EQ(window.FindDisplayFromHandle(reinterpret_cast<LONG_PTR>(first)), first);
}

TEST_F(ObjectNodeWindow, TheFirstNodeThatStartsADragIsDragged)
{
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta", "gamma"}));
    window.SetObject(items.get());
    ASSERT_TRUE(TestDrag(window.m_hWnd, 20, 20, window.m_hWnd, 120, 80));
    EXPECT_EQ(sLog, (std::vector<std::string>{"start alpha", "start beta", "process beta", "draw beta",
                                              "process beta", "process beta", "stop beta", "action beta",
                                              "delete indicator of beta"}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Nothing to drag: no drag, no capture.
    std::unique_ptr<CPersistList> still(MakeList({"alpha", "gamma"}));
    window.SetObject(still.get());
    sLog.clear();
    ASSERT_TRUE(TestDrag(window.m_hWnd, 20, 20, window.m_hWnd, 120, 80));
    EXPECT_EQ(sLog, (std::vector<std::string>{"start alpha", "start gamma"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ObjectNodeWindow, DragWhoseNodeGoesEndsWithoutTouchingIt)
{
    std::unique_ptr<CPersistList> items(MakeList({"alpha", "beta"}));
    window.SetObject(items.get());
    CLoggedNode::hook = [&]()
    {
        CPersistObject* beta = items->GetAt(1);
        items->Remove(beta);
        delete beta;
    };
    ASSERT_TRUE(TestDrag(window.m_hWnd, 20, 20, window.m_hWnd, 120, 80));
    // The node and its indicator went at the removal; no later move or the release reached them.
    EXPECT_EQ(sLog, (std::vector<std::string>{"start alpha", "start beta", "process beta", "draw beta",
                                              "delete indicator of beta"}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(window.GetChildDisplayCount(), 1);
}

TEST_F(ObjectNodeWindow, DragThatLosesTheMouseEndsAndHidesItsFeedback)
{
    std::unique_ptr<CPersistList> items(MakeList({"beta"}));
    window.SetObject(items.get());
    CLoggedNode::hook = [&]() { host->SetCapture(); };
    ASSERT_TRUE(TestDrag(window.m_hWnd, 20, 20, window.m_hWnd, 120, 80));
    EXPECT_EQ(sLog, (std::vector<std::string>{"start beta", "process beta", "draw beta", "draw beta",
                                              "delete indicator of beta"}));
    ReleaseCapture();
}

TEST(DragIndicator, MapsPointsBothWays)
{
    objectviews::CDragIndicator indicator(nullptr, 2.0, 0.5, 10, 20);
    POINT window{110, 70};
    RealPoint model = indicator.TranslatePoint(window);
    EXPECT_DOUBLE_EQ(model.x, 50.0);
    EXPECT_DOUBLE_EQ(model.y, 100.0);
    POINT back = indicator.TranslatePoint(model);
    EXPECT_EQ(back.x, 110);
    EXPECT_EQ(back.y, 70);
    // Rounded by adding a half and truncating toward zero.
    RealPoint near{-3.4, 1.0};
    EXPECT_EQ(indicator.TranslatePoint(near).x, 3);
    RealPoint below{-6.0, -100.0};
    EXPECT_EQ(indicator.TranslatePoint(below).x, -1);
    EXPECT_EQ(indicator.TranslatePoint(below).y, -29);

    struct
    {
        POINT a, b;
        bool close;
    } cases[] = {
        {{0, 0}, {4, -4}, true}, {{0, 0}, {5, 0}, false}, {{0, 0}, {0, -5}, false}, {{7, 7}, {3, 11}, true}};
    for (auto& c : cases)
    {
        EXPECT_EQ(objectviews::CDragIndicator::CloseTo(c.a, c.b), c.close) << c.b.x << "," << c.b.y;
        RealPoint ra{double(c.a.x), double(c.a.y)}, rb{double(c.b.x), double(c.b.y)};
        EXPECT_EQ(objectviews::CDragIndicator::CloseTo(ra, rb), c.close);
    }
    RealPoint p{0.0, 0.0}, q{4.01, 0.0};
    EXPECT_FALSE(objectviews::CDragIndicator::CloseTo(p, q));
}

TEST_F(ObjectNodeWindow, IndicatorShowsOnceAndOnlyWhileADragRuns)
{
    sLog.clear();
    {
        CLoggedIndicator indicator(&window, "feedback");
        indicator.Refresh(true);
        indicator.Refresh(true);
        EXPECT_EQ(sLog, (std::vector<std::string>{"draw feedback"}));
        indicator.Refresh(false);
        EXPECT_EQ(sLog.size(), 2u);

        POINT at{30, 40};
        indicator.Process(at);
        EXPECT_DOUBLE_EQ(indicator.GetCurrentPoint().x, 30.0);
        EXPECT_EQ(sLog.size(), 3u); // shown again at the new point
        EXPECT_TRUE(indicator.EndDrag(at));
        EXPECT_EQ(sLog.size(), 4u); // hidden
    }
    // Without a drag type nothing moves, nothing ends, and the base starts none.
    objectviews::CDragIndicator idle(&window, 1.0, 1.0, 0, 0);
    POINT at{5, 5};
    idle.Process(at);
    EXPECT_DOUBLE_EQ(idle.GetCurrentPoint().x, 0.0);
    EXPECT_FALSE(idle.EndDrag(at));
    EXPECT_FALSE(idle.StartDrag(at));
    EXPECT_EQ(idle.GetDragType(), dragNone);
}

} // namespace
