#include "uikit/Timer.h"

#include "uikit/tests/MainWindowTest.h"

#include "corekit/Listener.h"
#include "ui/afx/App.h"
#include "ui/afx/Frame.h"
#include "ui/TestHook.h"
#include "win32/Time.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class CTickCounter : public CListener
{
public:
    bool ListenToMessage(LONG msg, const void* a, const void* b) override
    {
        if (msg == MessageTimerTick)
        {
            ticks.push_back(static_cast<const CTimer*>(a));
            threads.push_back(std::this_thread::get_id());
            times.push_back(::GetTickCount());
            return true;
        }
        return CListener::ListenToMessage(msg, a, b);
    }
    std::vector<const CTimer*> ticks;
    std::vector<std::thread::id> threads;
    std::vector<DWORD> times;
};

using TimerTest = CMainWindowTest;
} // namespace

TEST_F(TimerTest, IdsStartAt200AndAreNotReusedBelowAnActiveOne)
{
    CTimer a, b, c;
    a.Activate(1000);
    b.Activate(1000);
    c.Activate(1000);
    EXPECT_EQ(a.GetTimerId(), 200u);
    EXPECT_EQ(b.GetTimerId(), 201u);
    EXPECT_EQ(c.GetTimerId(), 202u);
    b.Deactivate();
    CTimer d;
    d.Activate(1000);
    EXPECT_EQ(d.GetTimerId(), 203u);
    a.Deactivate();
    c.Deactivate();
    d.Deactivate();
    d.Deactivate(); // safe when inactive
    EXPECT_EQ(CTimer::GetFreeTimerId(), 200u);
    EXPECT_EQ(CTimer::sTimerList->GetItemCount(), 0);
}

TEST_F(TimerTest, TicksArriveOnTheUiThreadAtThePeriod)
{
    CTickCounter counter;
    CTimer timer;
    timer.AddListener(&counter);
    timer.Activate(50);
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 1000)
        TestProcessEvents(20);
    timer.Deactivate();
    // About 20 ticks; the machine's load may stretch periods, never shrink them much.
    EXPECT_GE(counter.ticks.size(), 8u);
    EXPECT_LE(counter.ticks.size(), 22u);
    for (size_t i = 0; i < counter.ticks.size(); ++i)
    {
        EXPECT_EQ(counter.ticks[i], &timer);
        EXPECT_EQ(counter.threads[i], std::this_thread::get_id());
    }
    // A late tick may be followed closely by the next one, but on average they keep the period.
    const size_t count = counter.times.size();
    if (count > 1)
    {
        EXPECT_GE((counter.times.back() - counter.times.front()) / (count - 1), 40u);
    }
}

TEST_F(TimerTest, DeactivatedAndDestroyedTimersTickNoMore)
{
    CTickCounter counter;
    CTimer kept;
    kept.AddListener(&counter);
    kept.Activate(20);
    {
        CTimer gone;
        gone.AddListener(&counter);
        gone.Activate(20);
        EXPECT_EQ(CTimer::sTimerList->GetItemCount(), 2);
    }
    // The destroyed timer left the list and killed its system timer.
    EXPECT_EQ(CTimer::sTimerList->GetItemCount(), 1);
    kept.Deactivate();
    TestProcessEvents(200);
    EXPECT_TRUE(counter.ticks.empty());
}

TEST_F(TimerTest, CopyRefersToTheSameSystemTimer)
{
    CTimer timer;
    timer.Activate(1000);
    CTimer copy(timer);
    EXPECT_EQ(copy.GetTimerId(), timer.GetTimerId());
    EXPECT_TRUE(copy.IsActive());
    // Only the original is listed.
    EXPECT_EQ(CTimer::sTimerList->GetItemCount(), 1);
    timer.Deactivate();
}

TEST_F(TimerTest, TheSharedSystemTimerEndsOnlyWithItsLastHolder)
{
    CTickCounter counter;
    CTimer timer;
    timer.AddListener(&counter);
    timer.Activate(20);
    {
        CTimer copy(timer);
        CTimer assigned;
        assigned = timer;
        EXPECT_EQ(assigned.GetTimerId(), timer.GetTimerId());
    }
    // Both copies are gone; the original still holds its system timer and ticks.
    EXPECT_TRUE(timer.IsActive());
    TestProcessEvents(200);
    EXPECT_GE(counter.ticks.size(), 2u);

    // A copy that outlives its original keeps the id taken, so a new timer cannot be killed with it.
    CTimer* held = new CTimer(timer);
    const ULONG heldId = timer.GetTimerId();
    timer.Deactivate();
    EXPECT_TRUE(held->IsActive());
    CTimer next;
    next.AddListener(&counter);
    next.Activate(20);
    EXPECT_NE(next.GetTimerId(), heldId);
    delete held;
    counter.ticks.clear();
    TestProcessEvents(200);
    ASSERT_GE(counter.ticks.size(), 2u);
    for (const CTimer* ticked : counter.ticks)
        EXPECT_EQ(ticked, &next);
    next.Deactivate();
    EXPECT_EQ(CTimer::GetFreeTimerId(), 200u);
}
