#pragma once

// CCritSec, the recursive lock of filters, pins and allocators, and CAutoLock, which holds one for a
// scope. The lock is also BasicLockable, so a condition variable (std::condition_variable_any) can wait on
// it while it is held once.

#include "win32/Types.h"

#include <atomic>
#include <mutex>
#include <thread>

class CCritSec
{
public:
    CCritSec() = default;
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;

    void Lock()
    {
        mMutex.lock();
        if (mDepth++ == 0)
            mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    void Unlock()
    {
        if (--mDepth == 0)
            mOwner.store(std::thread::id(), std::memory_order_relaxed);
        mMutex.unlock();
    }
    void lock() { Lock(); }
    void unlock() { Unlock(); }

    // Whether the calling thread holds the lock (for checks of the locking rules).
    bool IsHeldByCurrentThread() const
    {
        return mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    std::recursive_mutex mMutex;
    std::atomic<std::thread::id> mOwner{};
    int mDepth = 0; // guarded by mMutex
};

inline bool CritCheckIn(const CCritSec* lock)
{
    return lock->IsHeldByCurrentThread();
}

class CAutoLock
{
public:
    explicit CAutoLock(CCritSec* lock) : mLock(lock) { mLock->Lock(); }
    ~CAutoLock() { mLock->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    CCritSec* mLock;
};
