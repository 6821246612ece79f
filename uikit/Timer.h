#pragma once

// Window timers of the main window whose every tick is the broadcast MessageTimerTick to the timer's
// listeners, on the UI thread. Ids are unique in the process, from 200 upward; one timer procedure
// serves all timers and finds each by its id.

#include "uikit/Export.h"

#include "corekit/Broadcaster.h"
#include "corekit/PointerList.h"
#include "win32/Types.h"

enum ETimerMessage : LONG
{
    MessageTimerTick = 40002000 // a: the timer
};

class UIKIT_API CTimer : public CBroadcaster
{
public:
    CTimer() = default;
    // A copy refers to the same system timer, which lives until its last holder lets it go; only the
    // timer that activated it is listed and ticks.
    CTimer(const CTimer& other);
    CTimer& operator=(const CTimer& other);
    // Deactivates, then listeners hear MessageBroadcasterGone.
    ~CTimer() override;

    // Starts ticking every period on the main window of the application; an active timer restarts.
    void Activate(ULONG milliseconds);
    // Stops; safe on an inactive timer.
    void Deactivate();
    ULONG GetTimerId() const { return mTimerId; }
    bool IsActive() const { return mTimerHandle != 0; }
    // Broadcasts MessageTimerTick with a = this timer.
    void OnTimer();

    // 200, or one more than the largest id of an active timer.
    static ULONG GetFreeTimerId();

    // The list of active timers: made when the library starts, freed when it stops.
    static void Initialize();
    static void Terminate();
    static CPointerList* sTimerList;

private:
    struct SSystemTimer;

    static void CALLBACK TimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    static CPointerList& TimerList();
    // Takes a hold on the system timer, or lets this object's hold go (the last one kills it).
    void Hold(SSystemTimer* timer);
    void Release();

    UINT mTimerHandle = 0;
    ULONG mTimerId = 0;
    SSystemTimer* mSystemTimer = nullptr;
    // The system timers that are set, each with the number of CTimer objects holding it.
    static CPointerList* sSystemTimers;
};
