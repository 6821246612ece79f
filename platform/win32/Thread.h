#pragma once

// Threads: creation (suspended or not), resumption, exit codes, ids and priorities. A thread handle is
// closed with CloseHandle and waited on with WaitForSingleObject; the thread runs on whether or not its
// handle is still open.

#include "win32/Export.h"
#include "win32/Sync.h"
#include "win32/Types.h"

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

extern "C"
{
    WIN32_API HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize,
                                         LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                         LPDWORD threadId);
    // Returns the suspend count before the call, or (DWORD)-1 on failure.
    WIN32_API DWORD WINAPI ResumeThread(HANDLE thread);
    WIN32_API BOOL WINAPI GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
    WIN32_API DWORD WINAPI GetCurrentThreadId();
    // A pseudo handle that stands for the calling thread; closing it does nothing.
    WIN32_API HANDLE WINAPI GetCurrentThread();
    // The priority is kept and reported; where the system allows it, a lower one also lowers the thread's
    // scheduling weight.
    WIN32_API BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
    WIN32_API int WINAPI GetThreadPriority(HANDLE thread);
}
