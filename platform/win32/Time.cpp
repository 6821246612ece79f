/*
 * Supplies tick counts, performance counters, sleeping, and conversion between file times and
 * calendar dates. Ticks, counters and Sleep use the monotonic clock, so setting the system time
 * does not disturb them; the date functions read the real-time clock. File times are 64-bit counts
 * of 100 ns since 1601, split into a day number and a rest within the day. The day number is
 * turned into a date, and back, by a pair of inverse functions that count days from 1970.
 */
#include "win32/Time.h"

#include "win32/Error.h"

#include <cerrno>
#include <ctime>
#include <sched.h>
#include <unistd.h>

namespace
{
// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr ULONGLONG kUnixEpochAsFileTime = 116444736000000000ull;
constexpr ULONGLONG kTicksPerSecond = 10000000ull;
constexpr ULONGLONG kTicksPerDay = 86400ull * kTicksPerSecond;

ULONGLONG MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ULONGLONG(now.tv_sec) * 1000000000ull + ULONGLONG(now.tv_nsec);
}

bool IsLeapYear(LONGLONG year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; SystemTimeToFileTime checks it first.
int DaysInMonth(LONGLONG year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given civil date (negative before it).
constexpr LONGLONG DaysFromCivil(LONGLONG year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2;
    // An era is 400 years or 146097 days, after which the calendar repeats. Subtracting 399 makes
    // the division round down for negative years.
    const LONGLONG era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    // Counts from 1 March, where (153 * m + 2) / 5 gives the days before month m with March as 0.
    // For 1 January m is 10, which gives day 306.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the number of days from 1 March of year 0 to 1970-01-01. For 1601-01-01 this is 4
    // * 146097 + 306 - 719468 = -134774.
    return era * 146097 + LONGLONG(dayOfEra) - 719468;
}

// Inverse of DaysFromCivil. An input of -134774 becomes 584694, which is era 4 and day 306 of it,
// and so leads back to 1 January 1601.
void CivilFromDays(LONGLONG days, LONGLONG& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const LONGLONG era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = unsigned(days - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // era, from 0 to 399.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the year before, so the calendar year is one higher.
    year = LONGLONG(yearOfEra) + era * 400 + (month <= 2);
}

constexpr LONGLONG kDaysTo1601 = DaysFromCivil(1601, 1, 1);

ULONGLONG ToQuad(const FILETIME& fileTime)
{
    // The high word must be widened before the shift, as shifting a 32-bit value by 32 is
    // undefined.
    return (ULONGLONG(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

void FromQuad(ULONGLONG value, FILETIME& fileTime)
{
    fileTime.dwLowDateTime = DWORD(value);
    fileTime.dwHighDateTime = DWORD(value >> 32);
}

ULONGLONG RealtimeAsFileTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return kUnixEpochAsFileTime + ULONGLONG(now.tv_sec) * kTicksPerSecond + ULONGLONG(now.tv_nsec) / 100;
}

void FillFromTm(const tm& parts, long nanoseconds, SYSTEMTIME& systemTime)
{
    systemTime.wYear = WORD(parts.tm_year + 1900);
    systemTime.wMonth = WORD(parts.tm_mon + 1);
    systemTime.wDayOfWeek = WORD(parts.tm_wday);
    systemTime.wDay = WORD(parts.tm_mday);
    systemTime.wHour = WORD(parts.tm_hour);
    systemTime.wMinute = WORD(parts.tm_min);
    // tm allows 60 for a leap second, but SystemTimeToFileTime accepts no more than 59.
    systemTime.wSecond = WORD(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    systemTime.wMilliseconds = WORD(nanoseconds / 1000000);
}
} // namespace

extern "C"
{

    DWORD WINAPI GetTickCount()
    {
        // Wraps to zero after 2^32 ms, about 49.7 days. An unsigned difference of two readings
        // stays right across one wrap, provided the interval is shorter than that.
        return DWORD(MonotonicNanoseconds() / 1000000ull);
    }

    ULONGLONG WINAPI GetTickCount64()
    {
        return MonotonicNanoseconds() / 1000000ull;
    }

    DWORD WINAPI timeGetTime()
    {
        return GetTickCount();
    }

    // The monotonic clock always has millisecond resolution, so a period only needs to be valid.
    MMRESULT WINAPI timeBeginPeriod(UINT period)
    {
        return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
    }

    MMRESULT WINAPI timeEndPeriod(UINT period)
    {
        return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
    }

    BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count)
    {
        if (!count)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        count->QuadPart = LONGLONG(MonotonicNanoseconds());
        return TRUE;
    }

    BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency)
    {
        if (!frequency)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The counter is in nanoseconds, so this value must change together with the unit used in
        // QueryPerformanceCounter.
        frequency->QuadPart = 1000000000;
        return TRUE;
    }

    void WINAPI Sleep(DWORD milliseconds)
    {
        if (milliseconds == 0)
        {
            sched_yield();
            return;
        }
        if (milliseconds == INFINITE)
        {
            // pause returns after a signal handler has run, so the loop is what makes the sleep
            // endless.
            for (;;)
                pause();
        }
        // An absolute wake time, so that a sleep interrupted by signals can be resumed below
        // without growing longer.
        timespec wake{};
        clock_gettime(CLOCK_MONOTONIC, &wake);
        wake.tv_sec += time_t(milliseconds / 1000);
        wake.tv_nsec += long(milliseconds % 1000) * 1000000L;
        // Both parts are below one second, so one carry is enough. At 0.9 s past the second, a
        // sleep of 1250 ms gives 1.15 s, hence one more second and 0.15 s.
        if (wake.tv_nsec >= 1000000000L)
        {
            wake.tv_sec += 1;
            wake.tv_nsec -= 1000000000L;
        }
        // clock_nanosleep returns the error number itself and does not set errno.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR)
        {
        }
    }

    void WINAPI GetSystemTimeAsFileTime(LPFILETIME fileTime)
    {
        if (fileTime)
            FromQuad(RealtimeAsFileTime(), *fileTime);
    }

    void WINAPI GetSystemTime(LPSYSTEMTIME systemTime)
    {
        if (!systemTime)
            return;
        FILETIME now;
        FromQuad(RealtimeAsFileTime(), now);
        FileTimeToSystemTime(&now, systemTime);
    }

    void WINAPI GetLocalTime(LPSYSTEMTIME systemTime)
    {
        if (!systemTime)
            return;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        tm parts{};
        // Applies the process's time zone, unlike GetSystemTime, which gives UTC.
        localtime_r(&now.tv_sec, &parts);
        FillFromTm(parts, now.tv_nsec, *systemTime);
    }

    BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
    {
        if (!systemTime || !fileTime)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const SYSTEMTIME& s = *systemTime;
        // The order matters: the month is checked before DaysInMonth uses it. wDayOfWeek is
        // ignored. The year limit keeps results below 2^63, within what FileTimeToSystemTime
        // accepts.
        if (s.wYear < 1601 || s.wYear > 30827 || s.wMonth < 1 || s.wMonth > 12 || s.wDay < 1 ||
            s.wDay > DaysInMonth(s.wYear, s.wMonth) || s.wHour > 23 || s.wMinute > 59 || s.wSecond > 59 ||
            s.wMilliseconds > 999)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const ULONGLONG days = ULONGLONG(DaysFromCivil(s.wYear, s.wMonth, s.wDay) - kDaysTo1601);
        const ULONGLONG seconds = ULONGLONG(s.wHour) * 3600 + ULONGLONG(s.wMinute) * 60 + s.wSecond;
        // One day, one second and 500 ms after the start of 1601 give 864000000000 + 10000000 +
        // 5000000 ticks.
        FromQuad(days * kTicksPerDay + seconds * kTicksPerSecond + ULONGLONG(s.wMilliseconds) * 10000ull,
                 *fileTime);
        return TRUE;
    }

    BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
    {
        if (!fileTime || !systemTime || (fileTime->dwHighDateTime & 0x80000000u))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        const ULONGLONG value = ToQuad(*fileTime);
        const ULONGLONG days = value / kTicksPerDay;
        ULONGLONG rest = value % kTicksPerDay;
        LONGLONG year = 0;
        unsigned month = 0, day = 0;
        // Shifts the count from days since 1601 to days since 1970, which CivilFromDays expects.
        CivilFromDays(LONGLONG(days) + kDaysTo1601, year, month, day);
        SYSTEMTIME& s = *systemTime;
        s.wYear = WORD(year);
        s.wMonth = WORD(month);
        s.wDay = WORD(day);
        // Sunday is 0, so day 0 gives 1. Day 134774, 1 January 1970, gives 4, a Thursday.
        s.wDayOfWeek = WORD((days + 1) % 7); // 1 January 1601 was a Monday.
        // Each division takes one unit and the remainder goes on to the next. A rest of
        // 495000000000 ticks is 13 hours, and the 27000000000 left over are 45 minutes.
        s.wHour = WORD(rest / (3600 * kTicksPerSecond));
        rest %= 3600 * kTicksPerSecond;
        s.wMinute = WORD(rest / (60 * kTicksPerSecond));
        rest %= 60 * kTicksPerSecond;
        s.wSecond = WORD(rest / kTicksPerSecond);
        rest %= kTicksPerSecond;
        // Anything finer than a millisecond is cut off, so converting to a SYSTEMTIME and back may
        // give a slightly earlier file time.
        s.wMilliseconds = WORD(rest / 10000);
        return TRUE;
    }

    LONG WINAPI CompareFileTime(const FILETIME* first, const FILETIME* second)
    {
        // Both pointers must be valid, as they are read unchecked. Joining the halves first lets
        // the high word decide before the low one.
        const ULONGLONG a = ToQuad(*first), b = ToQuad(*second);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
}
