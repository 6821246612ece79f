#include "dshow/base/AMEvent.h"

#include "com/ComError.h"

CAMEvent::CAMEvent(BOOL manualReset, HRESULT* result)
{
    mEvent = CreateEventA(nullptr, manualReset, FALSE, nullptr);
    if (!mEvent && result)
        *result = E_OUTOFMEMORY;
}

CAMEvent::~CAMEvent()
{
    if (mEvent)
        CloseHandle(mEvent);
}
