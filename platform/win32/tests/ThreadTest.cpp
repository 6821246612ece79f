#include "win32/Thread.h"
#include "win32/Error.h"
#include "win32/Sync.h"
#include "win32/Time.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
struct SRun
{
    HANDLE started = nullptr; // set by the thread when it runs
    HANDLE release = nullptr; // the thread waits for it before it ends
    std::atomic<DWORD> tid{0};
};

DWORD WINAPI RunAndWait(LPVOID parameter)
{
    auto* run = static_cast<SRun*>(parameter);
    run->tid = GetCurrentThreadId();
    SetEvent(run->started);
    WaitForSingleObject(run->release, INFINITE);
    return 77;
}

DWORD WINAPI ReturnParameter(LPVOID parameter)
{
    return DWORD(reinterpret_cast<UINT_PTR>(parameter));
}

struct SCounter
{
    CRITICAL_SECTION section;
    long value = 0;
};

DWORD WINAPI CountUnderLock(LPVOID parameter)
{
    auto* counter = static_cast<SCounter*>(parameter);
    for (int i = 0; i < 20000; ++i)
    {
        EnterCriticalSection(&counter->section);
        EnterCriticalSection(&counter->section); // re-entrant for its holder
        const long seen = counter->value;
        counter->value = seen + 1;
        LeaveCriticalSection(&counter->section);
        LeaveCriticalSection(&counter->section);
    }
    return 0;
}
} // namespace

TEST(Thread, SuspendedThreadRunsOnlyAfterResumeAndReportsItsExitCode)
{
    SRun run;
    run.started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    run.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD tid = 0;
    HANDLE thread = CreateThread(nullptr, 0, RunAndWait, &run, CREATE_SUSPENDED, &tid);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(tid, 0u);
    EXPECT_NE(tid, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(run.started, 50), WAIT_TIMEOUT);

    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(run.started, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(run.tid.load(), tid);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

    SetEvent(run.release);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 77u);
    EXPECT_TRUE(CloseHandle(thread));
    CloseHandle(run.started);
    CloseHandle(run.release);
}

TEST(Thread, ThreadOutlivesItsClosedHandle)
{
    SRun run;
    run.started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    run.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, RunAndWait, &run, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(WaitForSingleObject(run.started, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    SetEvent(run.release);

    // Many short threads waited for together.
    HANDLE threads[8];
    for (UINT_PTR i = 0; i < 8; ++i)
        threads[i] = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(i + 100), 0, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(8, threads, TRUE, INFINITE), WAIT_OBJECT_0);
    for (UINT_PTR i = 0; i < 8; ++i)
    {
        DWORD code = 0;
        GetExitCodeThread(threads[i], &code);
        EXPECT_EQ(code, i + 100);
        CloseHandle(threads[i]);
    }
}

TEST(Sync, AutoResetEventsReleaseOneWaitManualEventsStaySet)
{
    HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);

    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    // Waiting for any gives the lowest signalled index and consumes only that one.
    HANDLE both[2] = {automatic, manual};
    SetEvent(automatic);
    SetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);

    // Waiting for all consumes nothing until all are signalled at once.
    ResetEvent(manual);
    SetEvent(automatic);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    SetEvent(automatic);
    SetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);

    EXPECT_EQ(WaitForMultipleObjects(0, both, FALSE, 0), WAIT_FAILED);
    CloseHandle(automatic);
    CloseHandle(manual);
}

TEST(Sync, TimedWaitLastsAtLeastItsTimeAndASetFromAnotherThreadWakesIt)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const DWORD before = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(event, 40), WAIT_TIMEOUT);
    EXPECT_GE(GetTickCount() - before, 40u);

    HANDLE setter = CreateThread(
        nullptr, 0,
        [](LPVOID event) -> DWORD
        {
            Sleep(20);
            SetEvent(static_cast<HANDLE>(event));
            return 0;
        },
        event, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    WaitForSingleObject(setter, INFINITE);
    CloseHandle(setter);
    CloseHandle(event);
}

TEST(Sync, NamedEventsAreSharedWithinTheProcess)
{
    HANDLE first = CreateEventA(nullptr, TRUE, FALSE, "w32-test-event");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    HANDLE second = CreateEventA(nullptr, TRUE, FALSE, "w32-test-event");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_NE(first, second);
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    CloseHandle(first);
    CloseHandle(second);
    HANDLE fresh = CreateEventA(nullptr, TRUE, FALSE, "w32-test-event");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_TIMEOUT);
    CloseHandle(fresh);
}

TEST(Sync, CriticalSectionExcludesOtherThreadsAndReentersForItsOwner)
{
    SCounter counter;
    InitializeCriticalSection(&counter.section);
    HANDLE threads[4];
    for (HANDLE& thread : threads)
        thread = CreateThread(nullptr, 0, CountUnderLock, &counter, 0, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(counter.value, 80000);
    for (HANDLE thread : threads)
        CloseHandle(thread);

    EnterCriticalSection(&counter.section);
    HANDLE other = CreateThread(
        nullptr, 0,
        [](LPVOID section) -> DWORD
        { return TryEnterCriticalSection(static_cast<LPCRITICAL_SECTION>(section)); },
        &counter.section, 0, nullptr);
    WaitForSingleObject(other, INFINITE);
    DWORD entered = 1;
    GetExitCodeThread(other, &entered);
    EXPECT_EQ(entered, DWORD(FALSE));
    CloseHandle(other);
    LeaveCriticalSection(&counter.section);
    DeleteCriticalSection(&counter.section);
}

TEST(Sync, InterlockedOperationsReturnWindowsValues)
{
    LONG volatile value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 0), 12);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
    EXPECT_EQ(value, 1);
}

TEST(Thread, PrioritiesAreKeptPerThreadAndInvalidOnesRefused)
{
    SRun run;
    run.started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    run.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, RunAndWait, &run, 0, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_IDLE));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_IDLE);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    EXPECT_FALSE(SetThreadPriority(thread, 7));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    SetEvent(run.release);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ERROR_RETURN);
    CloseHandle(run.started);
    CloseHandle(run.release);
}
