#include "winkit/WindowsProgressAction.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
DWORD sNow = 0;
DWORD FakeTicks()
{
    return sNow;
}

class CTask : public CWindowsProgressAction
{
public:
    double GetProgress() override { return mProgress; }
    double mProgress = 0;
};

class WindowsProgressAction : public testing::Test
{
protected:
    void SetUp() override { CWindowsProgressAction::SetTickSource(FakeTicks); }
    void TearDown() override { CWindowsProgressAction::SetTickSource(nullptr); }

    // The estimate for a task started at `start` and asked at start + elapsed milliseconds.
    std::string Estimate(DWORD start, DWORD elapsed, double progress)
    {
        CTask task;
        sNow = start;
        task.StartProgress();
        sNow = start + elapsed;
        task.mProgress = progress;
        return task.GetEstimateTime();
    }
};
} // namespace

TEST_F(WindowsProgressAction, EstimatesTheTimeLeftInWords)
{
    struct SCase
    {
        DWORD elapsed;
        double progress;
        const char* text;
    };
    const SCase cases[] = {
        {30000, 0.5, "Estimated time left: 30 seconds"},
        {1200000, 0.25, "Estimated time left: 1 hour 0 minute 0 second"},
        {90000, 0.5, "Estimated time left: 1 minute 30 seconds"},
        {61000, 0.5, "Estimated time left: 1 minute 1 second"},
        {7322000, 0.5, "Estimated time left: 2 hours 2 minutes 2 seconds"},
        {2000, 0.5, "Estimated time left: 2 seconds"},
        {1999, 0.5, "Estimated time left: 1 second"}, // whole seconds: 1999 ms count as 1 s
        {0x7FFFFFF0, 0.5, "Estimated time left: 596 hours 31 minutes 23 seconds"},
        {30000, 0.995, ""},
        {30000, 0.005, ""},
        {30000, 0.99, ""}, // 0.303 s left rounds to 0
        {1500, 0.9, ""},   // 1 s x 0.1 / 0.9 rounds to 0 s
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Estimate(1000, c.elapsed, c.progress), c.text) << c.elapsed << " ms at " << c.progress;
}

TEST_F(WindowsProgressAction, TextChangesAtMostOnceASecond)
{
    CTask task;
    sNow = 5000;
    task.StartProgress();
    task.mProgress = 0.5;
    sNow = 35000;
    EXPECT_STREQ(task.GetEstimateTime(), "Estimated time left: 30 seconds");
    task.mProgress = 0.75;
    sNow = 35500;
    EXPECT_STREQ(task.GetEstimateTime(), "Estimated time left: 30 seconds");
    sNow = 36000; // exactly one second: still unchanged
    EXPECT_STREQ(task.GetEstimateTime(), "Estimated time left: 30 seconds");
    sNow = 36001;
    EXPECT_STREQ(task.GetEstimateTime(), "Estimated time left: 10 seconds");

    // A restart clears the estimate, and the tick counter may wrap around in between.
    sNow = 0xFFFFFC00u;
    task.StartProgress();
    EXPECT_STREQ(task.GetEstimateTime(), "");
    sNow = 0xFFFFFC00u + 40000u;
    task.mProgress = 0.5;
    EXPECT_STREQ(task.GetEstimateTime(), "Estimated time left: 40 seconds");

    // A copy carries the text and the ticks.
    CTask copy;
    static_cast<CWindowsProgressAction&>(copy) = task;
    copy.mProgress = 0.1;
    EXPECT_STREQ(copy.GetEstimateTime(), "Estimated time left: 40 seconds");
}
