#include "dshow/base/ReferenceClock.h"

#include "win32/Sync.h"

#include <algorithm>
#include <chrono>
#include <new>

CBaseReferenceClock::CBaseReferenceClock(const char* name, LPUNKNOWN outer, HRESULT* result)
    : CUnknown(name, outer, result)
{
}

CBaseReferenceClock::~CBaseReferenceClock()
{
    {
        std::lock_guard<std::mutex> lock(mAdviseLock);
        mShutdown = true;
    }
    mAdviseChanged.notify_all();
    if (mThread.joinable())
        mThread.join();
}

CUnknown* CALLBACK CBaseReferenceClock::CreateInstance(LPUNKNOWN outer, HRESULT* result)
{
    CUnknown* clock = new (std::nothrow) CBaseReferenceClock("system clock", outer, result);
    if (!clock && result)
        *result = E_OUTOFMEMORY;
    return clock;
}

STDMETHODIMP CBaseReferenceClock::NonDelegatingQueryInterface(REFIID iid, void** object)
{
    if (iid == IID_IReferenceClock)
        return GetInterface(static_cast<IReferenceClock*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

REFERENCE_TIME CBaseReferenceClock::GetPrivateTime()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

STDMETHODIMP CBaseReferenceClock::GetTime(REFERENCE_TIME* time)
{
    if (!time)
        return E_POINTER;
    CAutoLock lock(&m_TimeLock);
    REFERENCE_TIME now = GetPrivateTime();
    if (now < m_rtLastGotTime)
        now = m_rtLastGotTime;
    m_rtLastGotTime = now;
    *time = now;
    return S_OK;
}

HRESULT CBaseReferenceClock::Add(REFERENCE_TIME time, REFERENCE_TIME period, HANDLE handle, DWORD_PTR* cookie)
{
    std::lock_guard<std::mutex> lock(mAdviseLock);
    if (mShutdown)
        return E_UNEXPECTED;
    if (!mThread.joinable())
        mThread = std::thread([this] { AdviseThread(); });
    *cookie = mNextCookie++;
    mAdvises.push_back({*cookie, time, period, handle});
    mAdviseChanged.notify_all();
    return S_OK;
}

STDMETHODIMP CBaseReferenceClock::AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, HEVENT event,
                                             DWORD_PTR* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!event)
        return E_INVALIDARG;
    REFERENCE_TIME time = baseTime + streamTime;
    if (time <= 0 || streamTime < 0)
        return E_INVALIDARG;
    return Add(time, 0, reinterpret_cast<HANDLE>(event), cookie);
}

STDMETHODIMP CBaseReferenceClock::AdvisePeriodic(REFERENCE_TIME start, REFERENCE_TIME period,
                                                 HSEMAPHORE semaphore, DWORD_PTR* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!semaphore || start < 0 || period <= 0)
        return E_INVALIDARG;
    return Add(start, period, reinterpret_cast<HANDLE>(semaphore), cookie);
}

STDMETHODIMP CBaseReferenceClock::Unadvise(DWORD_PTR cookie)
{
    std::lock_guard<std::mutex> lock(mAdviseLock);
    auto it = std::find_if(mAdvises.begin(), mAdvises.end(),
                           [cookie](const SAdvise& a) { return a.cookie == cookie; });
    if (it == mAdvises.end())
        return S_FALSE;
    mAdvises.erase(it);
    return S_OK;
}

void CBaseReferenceClock::AdviseThread()
{
    std::unique_lock<std::mutex> lock(mAdviseLock);
    while (!mShutdown)
    {
        REFERENCE_TIME now;
        lock.unlock();
        GetTime(&now);
        lock.lock();

        // Signal what is due; periodic notices move on to their next time.
        REFERENCE_TIME next = MAX_REFERENCE_TIME;
        for (size_t i = 0; i < mAdvises.size();)
        {
            SAdvise& advise = mAdvises[i];
            if (advise.time <= now)
            {
                SetEvent(advise.handle);
                if (advise.period > 0)
                {
                    REFERENCE_TIME behind = (now - advise.time) / advise.period + 1;
                    advise.time += behind * advise.period;
                }
                else
                {
                    mAdvises.erase(mAdvises.begin() + std::ptrdiff_t(i));
                    continue;
                }
            }
            next = std::min(next, advise.time);
            ++i;
        }
        if (next == MAX_REFERENCE_TIME)
            mAdviseChanged.wait(lock);
        else
        {
            // A private time of another source may drift from the monotonic clock: look again at least
            // every 10 ms.
            REFERENCE_TIME wait = std::min<REFERENCE_TIME>(next - now, 10 * MILLISECONDS);
            mAdviseChanged.wait_for(lock, std::chrono::nanoseconds(wait * 100));
        }
    }
}
