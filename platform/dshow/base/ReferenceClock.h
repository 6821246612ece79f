#pragma once

// CBaseReferenceClock: IReferenceClock over a private time that a subclass may take from elsewhere (an
// audio device's position); by default the monotonic clock, in 100-nanosecond units. The time it reports
// never goes backwards. Advise notices are kept by a thread of the clock's own, which sets the event (or,
// for a periodic notice, signals the handle each period) once the clock reaches their time; a notice for
// a time already past is signalled at once.

#include "dshow/base/CritSec.h"
#include "dshow/base/Unknown.h"
#include "dshow/Interfaces.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CBaseReferenceClock : public CUnknown, public IReferenceClock
{
public:
    CBaseReferenceClock(const char* name, LPUNKNOWN outer, HRESULT* result);
    ~CBaseReferenceClock() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override;

    STDMETHODIMP GetTime(REFERENCE_TIME* time) override;
    STDMETHODIMP AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, HEVENT event,
                            DWORD_PTR* cookie) override;
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME start, REFERENCE_TIME period, HSEMAPHORE semaphore,
                                DWORD_PTR* cookie) override;
    STDMETHODIMP Unadvise(DWORD_PTR cookie) override;

    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN outer, HRESULT* result);

protected:
    virtual REFERENCE_TIME GetPrivateTime();

private:
    struct SAdvise
    {
        DWORD_PTR cookie;
        REFERENCE_TIME time;
        REFERENCE_TIME period; // 0 for a single notice
        HANDLE handle;
    };

    HRESULT Add(REFERENCE_TIME time, REFERENCE_TIME period, HANDLE handle, DWORD_PTR* cookie);
    void AdviseThread();

    CCritSec m_TimeLock;
    REFERENCE_TIME m_rtLastGotTime = 0;

    std::mutex mAdviseLock;
    std::condition_variable mAdviseChanged;
    std::vector<SAdvise> mAdvises;
    DWORD_PTR mNextCookie = 1;
    bool mShutdown = false;
    std::thread mThread;
};
