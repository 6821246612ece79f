#include "win32/Time.h"
#include "win32/Error.h"

#include <gtest/gtest.h>

namespace
{
ULONGLONG Quad(const FILETIME& f)
{
    return (ULONGLONG(f.dwHighDateTime) << 32) | f.dwLowDateTime;
}

SYSTEMTIME Make(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0)
{
    SYSTEMTIME s{};
    s.wYear = year;
    s.wMonth = month;
    s.wDay = day;
    s.wHour = hour;
    s.wMinute = minute;
    s.wSecond = second;
    s.wMilliseconds = ms;
    return s;
}
} // namespace

TEST(Time, CalendarDatesMapToKnownFileTimes)
{
    struct SCase
    {
        SYSTEMTIME time;
        ULONGLONG fileTime;
        WORD dayOfWeek;
    };
    const SCase cases[] = {
        {Make(1601, 1, 1), 0ull, 1},                                      // the epoch, a Monday
        {Make(1970, 1, 1), 116444736000000000ull, 4},                     // Thursday
        {Make(2000, 2, 29, 12, 30, 15, 250), 125963010152500000ull, 2},   // leap day of a 400-year
        {Make(1900, 3, 1), 94405824000000000ull, 4},                      // 1900 has no 29 February
        {Make(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ull, 5}, // the last valid date, a Friday
    };
    for (const SCase& c : cases)
    {
        FILETIME f{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &f)) << c.time.wYear;
        EXPECT_EQ(Quad(f), c.fileTime) << c.time.wYear;
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&f, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.time.wYear;
    }
}

TEST(Time, EveryDayRoundTripsAcrossCenturies)
{
    // Walk day by day over 1899..2101, checking that consecutive days are one day apart.
    FILETIME previous{};
    SYSTEMTIME first = Make(1899, 12, 31);
    ASSERT_TRUE(SystemTimeToFileTime(&first, &previous));
    for (ULONGLONG day = 1; day < 366 * 202; ++day)
    {
        const ULONGLONG next = Quad(previous) + 864000000000ull;
        FILETIME f{DWORD(next), DWORD(next >> 32)};
        SYSTEMTIME s{};
        ASSERT_TRUE(FileTimeToSystemTime(&f, &s));
        FILETIME again{};
        ASSERT_TRUE(SystemTimeToFileTime(&s, &again)) << s.wYear << "-" << s.wMonth << "-" << s.wDay;
        ASSERT_EQ(Quad(again), next);
        previous = f;
    }
}

TEST(Time, InvalidDatesFail)
{
    const SYSTEMTIME invalid[] = {
        Make(1600, 12, 31),      Make(30828, 1, 1),          Make(2001, 2, 29),
        Make(1900, 2, 29),       Make(2000, 0, 1),           Make(2000, 13, 1),
        Make(2000, 4, 31),       Make(2000, 1, 0),           Make(2000, 1, 1, 24),
        Make(2000, 1, 1, 0, 60), Make(2000, 1, 1, 0, 0, 60), Make(2000, 1, 1, 0, 0, 0, 1000),
    };
    for (const SYSTEMTIME& s : invalid)
    {
        FILETIME f{123, 456};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&s, &f)) << s.wYear << "-" << s.wMonth << "-" << s.wDay;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    const FILETIME tooLarge{0, 0x80000000u};
    SYSTEMTIME s{};
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &s));
}

TEST(Time, ClocksAdvance)
{
    LARGE_INTEGER frequency{}, before{}, after{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency.QuadPart, 0);
    const DWORD tick = GetTickCount();
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    Sleep(20);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    // Sleep never returns early on the monotonic clock.
    EXPECT_GE(after.QuadPart - before.QuadPart, frequency.QuadPart / 50);
    EXPECT_GE(GetTickCount() - tick, 20u);
    EXPECT_GE(timeGetTime() - tick, 20u);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);

    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    EXPECT_GE(utc.wYear, 2024);
    const ULONGLONG unixNow = (Quad(now) - 116444736000000000ull) / 10000000ull;
    EXPECT_NEAR(double(unixNow), double(time(nullptr)), 2.0);
}
