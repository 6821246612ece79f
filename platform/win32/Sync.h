#pragma once

// Closing and waiting on kernel handles, events, critical sections and interlocked operations.

#include "win32/Export.h"
#include "win32/Types.h"

struct SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_IO_COMPLETION 0x000000C0u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

// A recursive lock that the caller embeds; opaque storage sized for the platform's mutex.
struct CRITICAL_SECTION
{
    alignas(8) unsigned char opaque[64];
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

extern "C"
{
    // The one close for every kernel handle: files, threads, events, find handles excepted (FindClose).
    WIN32_API BOOL WINAPI CloseHandle(HANDLE handle);

    // Threads are signalled once they end, events while set.
    WIN32_API DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
    WIN32_API DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                                  DWORD milliseconds);
    // Alertable waits first run the completion routines queued for the calling thread (WriteFileEx) and
    // then return WAIT_IO_COMPLETION; I/O here completes before its call returns, so a routine is always
    // queued before the wait that runs it.
    WIN32_API DWORD WINAPI WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable);
    WIN32_API DWORD WINAPI SleepEx(DWORD milliseconds, BOOL alertable);

    // Names are shared within the process: a second creation with the same name returns the existing event
    // and sets ERROR_ALREADY_EXISTS.
    WIN32_API HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset,
                                         BOOL initialState, LPCSTR name);
    WIN32_API BOOL WINAPI SetEvent(HANDLE event);
    WIN32_API BOOL WINAPI ResetEvent(HANDLE event);

    WIN32_API void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section);
    WIN32_API void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section);
    WIN32_API void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section);
    WIN32_API BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section);
    WIN32_API void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section);
}

inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name)
{
    return CreateEventA(attributes, manualReset, initialState, name);
}

// Full barriers, as on Windows. Increment and Decrement return the new value, the others the old one.
inline LONG InterlockedIncrement(LONG volatile* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value)
{
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand)
{
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
