#pragma once

#include "corekit/ProgressAction.h"
#include "win32/Types.h"
#include "winkit/Export.h"

// A progress source that estimates the time left from the time since the task started and the fraction
// done. The estimate is recomputed at most once a second.
class WINKIT_API CWindowsProgressAction : public CProgressAction
{
public:
    typedef DWORD (*TTickSource)();

    CWindowsProgressAction();
    CWindowsProgressAction(const CWindowsProgressAction& other);
    CWindowsProgressAction& operator=(const CWindowsProgressAction& other);
    ~CWindowsProgressAction() override;

    // The task starts now; the estimate is empty.
    virtual void StartProgress();
    // "Estimated time left: ..." or "", owned by this object and valid until the next call.
    virtual char* GetEstimateTime();

    // The clock in milliseconds, the system tick count unless a test sets another; null restores it.
    static void SetTickSource(TTickSource source);

private:
    static TTickSource sTickSource;

    DWORD mStartTick = 0;
    DWORD mLastUpdateTick = 0;
    char mEstimate[128] = {};
};
