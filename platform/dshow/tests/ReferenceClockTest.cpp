#include "dshow/base/ReferenceClock.h"
#include "win32/Sync.h"

#include <gtest/gtest.h>

namespace
{
IReferenceClock* NewClock()
{
    HRESULT hr = S_OK;
    CUnknown* created = CBaseReferenceClock::CreateInstance(nullptr, &hr);
    IReferenceClock* clock = nullptr;
    created->NonDelegatingQueryInterface(IID_IReferenceClock, reinterpret_cast<void**>(&clock));
    return clock;
}
} // namespace

TEST(ReferenceClock, AdvisesFireAtTheirTimeAndNotAfterUnadvise)
{
    IReferenceClock* clock = NewClock();
    REFERENCE_TIME now = 0, later = 0;
    ASSERT_EQ(clock->GetTime(&now), S_OK);
    ASSERT_EQ(clock->GetTime(&later), S_OK);
    EXPECT_GE(later, now);

    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    DWORD_PTR cookie = 0;
    EXPECT_EQ(clock->AdviseTime(now, -1, reinterpret_cast<HEVENT>(event), &cookie), E_INVALIDARG);
    // A time already past is signalled at once.
    ASSERT_EQ(clock->AdviseTime(now - 1000, 0, reinterpret_cast<HEVENT>(event), &cookie), S_OK);
    EXPECT_EQ(WaitForSingleObject(event, 2000), WAIT_OBJECT_0);

    // A time 30 ms ahead: not yet, then signalled no earlier than its time.
    clock->GetTime(&now);
    ASSERT_EQ(clock->AdviseTime(now, 30 * MILLISECONDS, reinterpret_cast<HEVENT>(event), &cookie), S_OK);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(event, 2000), WAIT_OBJECT_0);
    clock->GetTime(&later);
    EXPECT_GE(later, now + 30 * MILLISECONDS);

    // Cancelled before its time: never signalled.
    clock->GetTime(&now);
    ASSERT_EQ(clock->AdviseTime(now, 50 * MILLISECONDS, reinterpret_cast<HEVENT>(event), &cookie), S_OK);
    EXPECT_EQ(clock->Unadvise(cookie), S_OK);
    EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_TIMEOUT);
    EXPECT_EQ(clock->Unadvise(cookie), S_FALSE);

    // A periodic notice keeps coming.
    clock->GetTime(&now);
    ASSERT_EQ(clock->AdvisePeriodic(now, 5 * MILLISECONDS, reinterpret_cast<HSEMAPHORE>(event), &cookie),
              S_OK);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(event, 2000), WAIT_OBJECT_0);
    clock->Unadvise(cookie);

    CloseHandle(event);
    EXPECT_EQ(clock->Release(), 0u);
}
