/*
 * Implements waits on kernel handles, events and critical sections on top of the C++ library and
 * pthreads. A wait turns its handles into shared references, then sleeps on the condition variable
 * of UKernelObjects until the objects' state satisfies it. Setting an event changes that state
 * under the same wait mutex and then notifies, so a change cannot slip between a waiter's check
 * and its sleep. Critical sections take no part in this: they map straight onto a pthread mutex
 * held in the caller's storage.
 */
#include "win32/Sync.h"

#include "win32/Error.h"
#include "win32/KernelObject.h"
#include "win32/Time.h"

#include <chrono>
#include <map>
#include <pthread.h>
#include <string>
#include <vector>

namespace
{
// State of one event. Once the event is shared, IsSignaled, Consume and Set need the wait mutex
// held by the caller, as WaitFor and ChangeEvent do.
class CEvent : public CKernelObject
{
public:
    CEvent(bool manualReset, bool signaled) : mManualReset(manualReset), mSignaled(signaled) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaled() const override { return mSignaled; }
    void Consume() override
    {
        // An auto-reset event is cleared by the wait it satisfies, so one set releases one waiter;
        // a manual-reset event stays set until ResetEvent.
        if (!mManualReset)
            mSignaled = false;
    }
    void Set(bool signaled) { mSignaled = signaled; }

private:
    const bool mManualReset;
    bool mSignaled; // guarded by the wait mutex
};

struct SNamedEvents
{
    std::mutex mutex;
    // Weak references let an event die with its last handle or waiter, even though its name is
    // still listed here.
    std::map<std::string, std::weak_ptr<CEvent>> events;
};

SNamedEvents& NamedEvents()
{
    // The table is allocated once and not destroyed, so it stays usable while static objects are
    // torn down at process exit.
    static SNamedEvents* sNamedEvents = new SNamedEvents;
    return *sNamedEvents;
}

// The mutex lives inside the caller's structure, so the structure must stay at the same address
// from InitializeCriticalSection until DeleteCriticalSection.
pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section)
{
    static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::opaque));
    static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));
    return reinterpret_cast<pthread_mutex_t*>(section->opaque);
}

// Waits until the objects are signalled (one of them, or all together) or the time runs out. Returns
// the index of the object that satisfied the wait (0 when waiting for all), or -1 on time-out.
int WaitFor(const std::vector<std::shared_ptr<CKernelObject>>& objects, bool waitAll, DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(UKernelObjects::WaitMutex());
    // The deadline is fixed once. A 500 ms wait that is woken after 200 ms by an unrelated event
    // sleeps for at most the remaining 300 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        if (waitAll)
        {
            // All objects are checked before one is consumed, under a single hold of the mutex. If
            // one of three events is still clear, the two set ones keep their state for other
            // waiters.
            bool all = true;
            for (const auto& object : objects)
                all = all && object->IsSignaled();
            if (all)
            {
                for (const auto& object : objects)
                    object->Consume();
                return 0;
            }
        }
        else
        {
            // The lowest signalled index wins, and only that object is consumed; others that are
            // signalled too stay so for a later wait.
            for (size_t i = 0; i < objects.size(); ++i)
            {
                if (objects[i]->IsSignaled())
                {
                    objects[i]->Consume();
                    return int(i);
                }
            }
        }
        // Zero is either the caller's request to poll or the mark left below by an expired
        // deadline. Both get here only after the objects have been checked.
        if (milliseconds == 0)
            return -1;
        // The condition variable is shared by all waits, so a wake-up proves nothing about these
        // objects and the loop checks them again.
        if (milliseconds == INFINITE)
            UKernelObjects::WaitCondition().wait(lock);
        else if (UKernelObjects::WaitCondition().wait_until(lock, deadline) == std::cv_status::timeout &&
                 std::chrono::steady_clock::now() >= deadline)
            milliseconds = 0; // one last look at the objects
    }
}

DWORD Wait(const HANDLE* handles, DWORD count, bool waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // These references keep the objects alive for the whole wait, even if another thread closes
    // the handles meanwhile.
    std::vector<std::shared_ptr<CKernelObject>> objects;
    for (DWORD i = 0; i < count; ++i)
    {
        std::shared_ptr<CKernelObject> object = UKernelObjects::Find(handles[i]);
        if (!object || !object->IsWaitable())
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    const int index = WaitFor(objects, waitAll, milliseconds);
    // With at most 64 handles the highest result is 63, which cannot collide with the other WAIT_
    // codes.
    return index < 0 ? WAIT_TIMEOUT : WAIT_OBJECT_0 + DWORD(index);
}

BOOL ChangeEvent(HANDLE handle, bool signaled)
{
    std::shared_ptr<CEvent> event = UKernelObjects::FindAs<CEvent>(handle);
    if (!event)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(UKernelObjects::WaitMutex());
        event->Set(signaled);
    }
    // Clearing an event cannot satisfy a wait, so only setting one wakes the waiters.
    if (signaled)
        UKernelObjects::NotifyWaiters();
    return TRUE;
}
} // namespace

extern "C"
{

    BOOL WINAPI CloseHandle(HANDLE handle)
    {
        if (!UKernelObjects::Remove(handle))
        {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        return TRUE;
    }

    DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds)
    {
        return Wait(&handle, 1, false, milliseconds);
    }

    DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
    {
        return Wait(handles, count, waitAll != FALSE, milliseconds);
    }

    DWORD WINAPI WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable)
    {
        // Completions are run before the handle is looked at. If some ran, the handle is neither
        // checked nor consumed.
        if (alertable && UKernelObjects::RunCompletions())
            return WAIT_IO_COMPLETION;
        return WaitForSingleObject(handle, milliseconds);
    }

    DWORD WINAPI SleepEx(DWORD milliseconds, BOOL alertable)
    {
        if (alertable && UKernelObjects::RunCompletions())
            return WAIT_IO_COMPLETION;
        Sleep(milliseconds);
        return 0;
    }

    HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name)
    {
        if (!name || !*name)
        {
            SetLastError(ERROR_SUCCESS);
            return UKernelObjects::Insert(
                std::make_shared<CEvent>(manualReset != FALSE, initialState != FALSE));
        }
        SNamedEvents& named = NamedEvents();
        // Held from lookup to insertion, so two threads creating the same name at once end up with
        // the same event.
        std::lock_guard<std::mutex> lock(named.mutex);
        auto existing = named.events.find(name);
        if (existing != named.events.end())
        {
            // The lock fails when the earlier event is already gone; the name then gets a new
            // event below. When it succeeds, the caller's manualReset and initialState are
            // ignored.
            if (std::shared_ptr<CEvent> event = existing->second.lock())
            {
                SetLastError(ERROR_ALREADY_EXISTS);
                return UKernelObjects::Insert(event);
            }
        }
        auto event = std::make_shared<CEvent>(manualReset != FALSE, initialState != FALSE);
        named.events[name] = event;
        SetLastError(ERROR_SUCCESS);
        return UKernelObjects::Insert(event);
    }

    BOOL WINAPI SetEvent(HANDLE event)
    {
        return ChangeEvent(event, true);
    }

    BOOL WINAPI ResetEvent(HANDLE event)
    {
        return ChangeEvent(event, false);
    }

    void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section)
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        // Recursion lets the owning thread enter again without blocking on itself; each successful
        // enter needs its own leave.
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(MutexOf(section), &attributes);
        pthread_mutexattr_destroy(&attributes);
    }

    void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section)
    {
        pthread_mutex_destroy(MutexOf(section));
    }

    void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section)
    {
        pthread_mutex_lock(MutexOf(section));
    }

    BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section)
    {
        // Fails at once when another thread holds the lock, but succeeds for the owner and adds
        // one more level to leave.
        return pthread_mutex_trylock(MutexOf(section)) == 0 ? TRUE : FALSE;
    }

    void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section)
    {
        pthread_mutex_unlock(MutexOf(section));
    }
}
