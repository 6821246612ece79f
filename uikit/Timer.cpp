#include "uikit/Timer.h"

#include "ui/afx/App.h"
#include "ui/afx/Wnd.h"
#include "ui/WinUser.h"

CPointerList* CTimer::sTimerList = nullptr;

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
}

void CTimer::Terminate()
{
    delete sTimerList;
    sTimerList = nullptr;
}

CPointerList& CTimer::TimerList()
{
    Initialize();
    return *sTimerList;
}

CTimer::CTimer(const CTimer& other)
    : CBroadcaster(other), mTimerHandle(other.mTimerHandle), mTimerId(other.mTimerId)
{
}

CTimer& CTimer::operator=(const CTimer& other)
{
    if (this != &other)
    {
        CBroadcaster::operator=(other);
        mTimerHandle = other.mTimerHandle;
        mTimerId = other.mTimerId;
    }
    return *this;
}

CTimer::~CTimer()
{
    Deactivate();
}

ULONG CTimer::GetFreeTimerId()
{
    ULONG largest = 0;
    CPointerList& timers = TimerList();
    for (int i = 0; i < timers.GetItemCount(); ++i)
    {
        ULONG id = static_cast<CTimer*>(timers.GetAt(i))->mTimerId;
        if (id > largest)
            largest = id;
    }
    return largest >= 200 ? largest + 1 : 200;
}

void CTimer::Activate(ULONG milliseconds)
{
    if (mTimerHandle || TimerList().GetIndex(this) >= 0)
        Deactivate();
    mTimerId = GetFreeTimerId();
    mTimerHandle = static_cast<UINT>(::SetTimer(MainWindow(), mTimerId, milliseconds, &CTimer::TimerProc));
    TimerList().Add(this);
}

void CTimer::Deactivate()
{
    if (sTimerList)
        sTimerList->Remove(this);
    if (mTimerHandle)
    {
        ::KillTimer(MainWindow(), mTimerId);
        mTimerHandle = 0;
    }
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
