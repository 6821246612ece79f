#include "uikit/Timer.h"

#include "ui/afx/App.h"
#include "ui/afx/Wnd.h"
#include "ui/WinUser.h"

CPointerList* CTimer::sTimerList = nullptr;
CPointerList* CTimer::sSystemTimers = nullptr;

// One system timer, shared by a timer and its copies.
struct CTimer::SSystemTimer
{
    HWND window;
    ULONG id;
    UINT handle;
    int holders;
};

namespace
{
HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}
} // namespace

void CTimer::Initialize()
{
    if (!sTimerList)
        sTimerList = new CPointerList;
    if (!sSystemTimers)
        sSystemTimers = new CPointerList;
}

void CTimer::Terminate()
{
    delete sTimerList;
    sTimerList = nullptr;
    if (sSystemTimers)
    {
        // Timers still held at unload (static objects of a program) are forgotten, not killed.
        for (int i = 0; i < sSystemTimers->GetItemCount(); ++i)
            delete static_cast<SSystemTimer*>(sSystemTimers->GetAt(i));
        delete sSystemTimers;
        sSystemTimers = nullptr;
    }
}

CPointerList& CTimer::TimerList()
{
    Initialize();
    return *sTimerList;
}

CTimer::CTimer(const CTimer& other) : CBroadcaster(other)
{
    Hold(other.mSystemTimer);
}

CTimer& CTimer::operator=(const CTimer& other)
{
    if (this != &other)
    {
        CBroadcaster::operator=(other);
        SSystemTimer* shared = other.mSystemTimer;
        if (shared != mSystemTimer)
        {
            // The timer this object referred to goes first; a listed one stops being listed.
            if (sTimerList)
                sTimerList->Remove(this);
            if (shared)
                ++shared->holders; // kept alive while our own hold is let go
            Release();
            Hold(shared);
            if (shared)
                --shared->holders;
        }
    }
    return *this;
}

CTimer::~CTimer()
{
    Deactivate();
}

void CTimer::Hold(SSystemTimer* timer)
{
    mSystemTimer = timer;
    if (timer)
    {
        ++timer->holders;
        mTimerHandle = timer->handle;
        mTimerId = timer->id;
    }
    else
    {
        mTimerHandle = 0;
        mTimerId = 0;
    }
}

void CTimer::Release()
{
    SSystemTimer* timer = mSystemTimer;
    mSystemTimer = nullptr;
    mTimerHandle = 0;
    if (!timer || --timer->holders > 0)
        return;
    if (timer->handle)
        ::KillTimer(timer->window, timer->id);
    if (sSystemTimers)
        sSystemTimers->Remove(timer);
    delete timer;
}

ULONG CTimer::GetFreeTimerId()
{
    // The largest id in use: the listed timers', and those of system timers still held by copies, whose
    // id must not be given out while they are set.
    ULONG largest = 0;
    CPointerList& timers = TimerList();
    for (int i = 0; i < timers.GetItemCount(); ++i)
    {
        ULONG id = static_cast<CTimer*>(timers.GetAt(i))->mTimerId;
        if (id > largest)
            largest = id;
    }
    for (int i = 0; i < sSystemTimers->GetItemCount(); ++i)
    {
        ULONG id = static_cast<SSystemTimer*>(sSystemTimers->GetAt(i))->id;
        if (id > largest)
            largest = id;
    }
    return largest >= 200 ? largest + 1 : 200;
}

void CTimer::Activate(ULONG milliseconds)
{
    if (mSystemTimer || TimerList().GetIndex(this) >= 0)
        Deactivate();
    SSystemTimer* timer = new SSystemTimer{MainWindow(), GetFreeTimerId(), 0, 0};
    timer->handle = static_cast<UINT>(::SetTimer(timer->window, timer->id, milliseconds, &CTimer::TimerProc));
    sSystemTimers->Add(timer);
    Hold(timer);
    mTimerId = timer->id;
    TimerList().Add(this);
}

void CTimer::Deactivate()
{
    if (sTimerList)
        sTimerList->Remove(this);
    Release();
}

void CTimer::OnTimer()
{
    Broadcast(MessageTimerTick, this, nullptr);
}

void CALLBACK CTimer::TimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    if (!sTimerList || sTimerList->GetItemCount() == 0)
        return;
    for (int i = 0; i < sTimerList->GetItemCount(); ++i)
    {
        CTimer* timer = static_cast<CTimer*>(sTimerList->GetAt(i));
        if (timer->mTimerId == id)
        {
            timer->OnTimer();
            return;
        }
    }
}
