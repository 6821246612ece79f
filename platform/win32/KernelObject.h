#pragma once

// The objects behind kernel handles (files, threads, events). A handle is a key into one process-wide
// table that holds a reference to its object, so CloseHandle is one function for every kind, a stale or
// foreign handle is refused instead of followed, and an object outlives its handle while still in use
// (a running thread whose handle was closed). Internal to the win32 library.

#include "win32/Types.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

void SetLastErrorInvalidHandle();

class CKernelObject
{
public:
    virtual ~CKernelObject() = default;

    // Waitable objects answer these under UKernelObjects::WaitMutex().
    virtual bool IsWaitable() const { return false; }
    virtual bool IsSignaled() const { return false; }
    // A satisfied wait consumes the signal of an auto-reset object.
    virtual void Consume() {}
};

class UKernelObjects
{
public:
    // A new handle for the object; never null or INVALID_HANDLE_VALUE, never reused.
    static HANDLE Insert(std::shared_ptr<CKernelObject> object);
    // The object behind a handle, null (ERROR_INVALID_HANDLE set) for an unknown one.
    static std::shared_ptr<CKernelObject> Find(HANDLE handle);
    template <typename T>
    static std::shared_ptr<T> FindAs(HANDLE handle);
    // Drops the handle; false for an unknown one.
    static bool Remove(HANDLE handle);

    // One lock and one condition guard the state of every waitable object, so that a wait on several
    // objects sees them all at one moment.
    static std::mutex& WaitMutex();
    static std::condition_variable& WaitCondition();
    // Call after changing waitable state, without holding the wait mutex.
    static void NotifyWaiters();

    // Completion routines of the calling thread's I/O, run at its next alertable wait. RunCompletions
    // returns whether any ran.
    static void QueueCompletion(std::function<void()> routine);
    static bool RunCompletions();
};

template <typename T>
std::shared_ptr<T> UKernelObjects::FindAs(HANDLE handle)
{
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(Find(handle));
    if (!object)
        SetLastErrorInvalidHandle();
    return object;
}
