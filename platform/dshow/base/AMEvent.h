#pragma once

// CAMEvent: a win32 event (auto-reset unless asked otherwise), usable wherever a handle is waited on.

#include "win32/Sync.h"
#include "win32/Types.h"

class CAMEvent
{
public:
    explicit CAMEvent(BOOL manualReset = FALSE, HRESULT* result = nullptr);
    ~CAMEvent();
    CAMEvent(const CAMEvent&) = delete;
    CAMEvent& operator=(const CAMEvent&) = delete;

    operator HANDLE() const { return mEvent; }
    void Set() { SetEvent(mEvent); }
    void Reset() { ResetEvent(mEvent); }
    // Whether the event was signalled within the time (an auto-reset event is consumed).
    BOOL Wait(DWORD milliseconds = INFINITE)
    {
        return WaitForSingleObject(mEvent, milliseconds) == WAIT_OBJECT_0;
    }
    BOOL Check() { return Wait(0); }

protected:
    HANDLE mEvent;
};
