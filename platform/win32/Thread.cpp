/*
 * Runs Windows-style threads on detached pthreads, with a CThread object holding the state that
 * handles refer to. CreateThread starts the pthread and waits until RunThread has published its
 * id; RunThread then holds back the start routine until the suspend count is zero. Ending a thread
 * stores its exit code, marks the object signalled and wakes the waiters. These hand-overs share
 * the wait mutex and condition of UKernelObjects, so an ordinary handle wait also sees a thread
 * end.
 */
#include "win32/Thread.h"

#include "win32/Error.h"
#include "win32/KernelObject.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
const HANDLE kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(LONG_PTR(-2));

// The kernel's thread id, which setpriority accepts on Linux. CreateThread reports the same number
// that GetCurrentThreadId returns inside the new thread.
pid_t CurrentTid()
{
    return pid_t(syscall(SYS_gettid));
}

class CThread : public CKernelObject
{
public:
    CThread(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
        : mStart(start), mParameter(parameter), mSuspendCount(suspended ? 1 : 0)
    {
    }

    bool IsWaitable() const override { return true; }
    bool IsSignaled() const override { return mFinished; }

    // Guarded by the wait mutex.
    LPTHREAD_START_ROUTINE mStart;
    LPVOID mParameter;
    // Starts at 1 or 0 and is lowered only by ResumeThread. It matters only before the start
    // routine runs.
    DWORD mSuspendCount;
    // Zero until the new thread has published its id; CreateThread waits on exactly that.
    pid_t mTid = 0;
    bool mFinished = false;
    // Reads as STILL_ACTIVE (259) until the thread ends. A routine may itself return 259, so a
    // wait on the handle is the sure test for an ended thread.
    DWORD mExitCode = STILL_ACTIVE;
    int mPriority = THREAD_PRIORITY_NORMAL;
    // The running thread's own reference, dropped when it ends.
    std::shared_ptr<CThread> mSelf;
};

// Threads that CreateThread did not make keep their priority here.
thread_local int tOtherThreadPriority = THREAD_PRIORITY_NORMAL;
// The thread's own object when CreateThread made it.
thread_local std::shared_ptr<CThread> tCurrentThread;

void* RunThread(void* argument)
{
    // The raw argument is valid because mSelf was set before the pthread started. The copy taken
    // here keeps the object alive after mSelf is reset.
    std::shared_ptr<CThread> thread = static_cast<CThread*>(argument)->mSelf;
    tCurrentThread = thread;
    {
        std::unique_lock<std::mutex> lock(UKernelObjects::WaitMutex());
        thread->mTid = CurrentTid();
        // Wakes CreateThread, which waits for the id. A suspended thread gets this far too, so
        // creating one does not block its creator.
        UKernelObjects::WaitCondition().notify_all();
        UKernelObjects::WaitCondition().wait(lock, [&] { return thread->mSuspendCount == 0; });
    }
    const DWORD exitCode = thread->mStart(thread->mParameter);
    {
        std::lock_guard<std::mutex> lock(UKernelObjects::WaitMutex());
        // Exit code and finished flag change under one lock, so a waiter that sees the thread as
        // signalled also reads its final exit code.
        thread->mExitCode = exitCode;
        thread->mFinished = true;
        // Breaks the object's reference to itself. From here on only open handles and temporary
        // references keep it alive.
        thread->mSelf.reset();
    }
    tCurrentThread.reset();
    thread.reset();
    UKernelObjects::NotifyWaiters();
    return nullptr;
}

// Linux niceness for a Windows priority level.
int NiceFor(int priority)
{
    if (priority <= THREAD_PRIORITY_IDLE)
        return 19;
    if (priority >= THREAD_PRIORITY_TIME_CRITICAL)
        return -20;
    // The levels -2 to 2 map to niceness 10, 5, 0, -5 and -10; the two extreme levels above take
    // the ends of the Linux range.
    return -5 * priority;
}

// The pseudo handle means whichever thread makes the call. On a thread that CreateThread did not
// make it goes on to the handle lookup, so the priority functions deal with that case before
// coming here.
std::shared_ptr<CThread> ThreadFor(HANDLE handle)
{
    if (handle == kCurrentThreadPseudoHandle && tCurrentThread)
        return tCurrentThread;
    return UKernelObjects::FindAs<CThread>(handle);
}

// Accepts -15, 15 and -2 to 2; values between, such as 3 or -7, are refused.
bool IsValidPriority(int priority)
{
    return priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL ||
           (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST);
}
} // namespace

extern "C"
{

    HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                               LPVOID parameter, DWORD flags, LPDWORD threadId)
    {
        if (!start)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        auto thread = std::make_shared<CThread>(start, parameter, (flags & CREATE_SUSPENDED) != 0);
        // A deliberate cycle: it lets the thread run on after its handle is closed. RunThread
        // breaks it at the end, and the failure path below must do so as well or the object would
        // leak.
        thread->mSelf = thread;

        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        // Nobody joins the pthread; its end is reported through mFinished, and the system reclaims
        // it by itself.
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        // Zero keeps the system's default size. Small requests are raised, so 4096 becomes 65536.
        if (stackSize > 0)
            pthread_attr_setstacksize(&attributes, stackSize < 65536 ? 65536 : stackSize);
        pthread_t id;
        const int result = pthread_create(&id, &attributes, RunThread, thread.get());
        pthread_attr_destroy(&attributes);
        if (result != 0)
        {
            thread->mSelf.reset();
            SetLastError(Win32ErrorFromErrno(result));
            return nullptr;
        }
        {
            // The id is known once the new thread has started, before it runs the routine.
            std::unique_lock<std::mutex> lock(UKernelObjects::WaitMutex());
            UKernelObjects::WaitCondition().wait(lock, [&] { return thread->mTid != 0; });
            if (threadId)
                *threadId = DWORD(thread->mTid);
        }
        // The routine may already have finished by now. The local reference still holds the
        // object, and the new handle is then simply signalled at once.
        return UKernelObjects::Insert(thread);
    }

    DWORD WINAPI ResumeThread(HANDLE handle)
    {
        std::shared_ptr<CThread> thread = ThreadFor(handle);
        if (!thread)
            return DWORD(-1);
        DWORD previous;
        {
            std::lock_guard<std::mutex> lock(UKernelObjects::WaitMutex());
            previous = thread->mSuspendCount;
            if (thread->mSuspendCount > 0)
                --thread->mSuspendCount;
        }
        // Only the step from 1 to 0 lets the thread go. A call on a thread that is not suspended
        // returns 0 and changes nothing.
        if (previous == 1)
            UKernelObjects::NotifyWaiters();
        return previous;
    }

    BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
    {
        std::shared_ptr<CThread> thread = ThreadFor(handle);
        if (!thread || !exitCode)
        {
            if (thread)
                SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::lock_guard<std::mutex> lock(UKernelObjects::WaitMutex());
        *exitCode = thread->mExitCode;
        return TRUE;
    }

    DWORD WINAPI GetCurrentThreadId()
    {
        return DWORD(CurrentTid());
    }

    HANDLE WINAPI GetCurrentThread()
    {
        return kCurrentThreadPseudoHandle;
    }

    BOOL WINAPI SetThreadPriority(HANDLE handle, int priority)
    {
        if (!IsValidPriority(priority))
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Stays zero for a finished thread, whose id the system may have given to another. The
        // zero must not reach setpriority, which would take it to mean the caller.
        pid_t tid = 0;
        if (handle == kCurrentThreadPseudoHandle && !tCurrentThread)
        {
            tOtherThreadPriority = priority;
            tid = CurrentTid();
        }
        else
        {
            std::shared_ptr<CThread> thread = ThreadFor(handle);
            if (!thread)
                return FALSE;
            std::lock_guard<std::mutex> lock(UKernelObjects::WaitMutex());
            thread->mPriority = priority;
            if (!thread->mFinished)
                tid = thread->mTid;
        }
        // Best effort: an unprivileged process may lower a thread's weight but not raise it again.
        if (tid != 0)
            setpriority(PRIO_PROCESS, id_t(tid), NiceFor(priority));
        return TRUE;
    }

    int WINAPI GetThreadPriority(HANDLE handle)
    {
        // Reports the priority last stored, not the niceness in force, so a change the system
        // refused still reads back as requested.
        if (handle == kCurrentThreadPseudoHandle && !tCurrentThread)
            return tOtherThreadPriority;
        std::shared_ptr<CThread> thread = ThreadFor(handle);
        if (!thread)
            return THREAD_PRIORITY_ERROR_RETURN;
        std::lock_guard<std::mutex> lock(UKernelObjects::WaitMutex());
        return thread->mPriority;
    }
}
