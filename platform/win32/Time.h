#pragma once

// Tick counts, the performance counter, Sleep and the calendar conversions between SYSTEMTIME and
// FILETIME (100 ns units since 1 January 1601, proleptic Gregorian calendar).

#include "win32/Export.h"
#include "win32/Types.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0u
#define TIMERR_NOCANDO 97u

extern "C"
{
    // Milliseconds since an arbitrary start on the monotonic clock; wraps after about 49.7 days.
    WIN32_API DWORD WINAPI GetTickCount();
    WIN32_API ULONGLONG WINAPI GetTickCount64();
    WIN32_API DWORD WINAPI timeGetTime();
    WIN32_API MMRESULT WINAPI timeBeginPeriod(UINT period);
    WIN32_API MMRESULT WINAPI timeEndPeriod(UINT period);

    // The counter is in nanoseconds of the monotonic clock; the frequency is fixed.
    WIN32_API BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
    WIN32_API BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);

    WIN32_API void WINAPI Sleep(DWORD milliseconds);

    WIN32_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME fileTime);
    WIN32_API void WINAPI GetSystemTime(LPSYSTEMTIME systemTime);
    WIN32_API void WINAPI GetLocalTime(LPSYSTEMTIME systemTime);

    // Fail with ERROR_INVALID_PARAMETER for a date or time that does not exist (wDayOfWeek is ignored) or
    // a FILETIME beyond 0x7FFFFFFFFFFFFFFF.
    WIN32_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
    WIN32_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

    // -1, 0 or 1.
    WIN32_API LONG WINAPI CompareFileTime(const FILETIME* first, const FILETIME* second);
}
