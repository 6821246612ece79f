#include "winkit/WindowsProgressAction.h"

#include "win32/Time.h"

#include <cmath>
#include <cstdio>
#include <cstring>

CWindowsProgressAction::TTickSource CWindowsProgressAction::sTickSource = GetTickCount;

CWindowsProgressAction::CWindowsProgressAction() = default;

CWindowsProgressAction::CWindowsProgressAction(const CWindowsProgressAction& other)
    : CProgressAction(other), mStartTick(other.mStartTick), mLastUpdateTick(other.mLastUpdateTick)
{
    memcpy(mEstimate, other.mEstimate, sizeof(mEstimate));
}

CWindowsProgressAction& CWindowsProgressAction::operator=(const CWindowsProgressAction& other)
{
    CProgressAction::operator=(other);
    mStartTick = other.mStartTick;
    mLastUpdateTick = other.mLastUpdateTick;
    memmove(mEstimate, other.mEstimate, sizeof(mEstimate));
    return *this;
}

CWindowsProgressAction::~CWindowsProgressAction() = default;

void CWindowsProgressAction::SetTickSource(TTickSource source)
{
    sTickSource = source ? source : GetTickCount;
}

void CWindowsProgressAction::StartProgress()
{
    mStartTick = mLastUpdateTick = sTickSource();
    mEstimate[0] = 0;
}

char* CWindowsProgressAction::GetEstimateTime()
{
    const DWORD now = sTickSource();
    if (DWORD(now - mLastUpdateTick) <= 1000)
        return mEstimate;
    mLastUpdateTick = now;
    const double progress = GetProgress();
    if (!(progress >= 0.01 && progress <= 0.99))
    {
        mEstimate[0] = 0;
        return mEstimate;
    }
    const DWORD elapsed = DWORD(now - mStartTick) / 1000;
    const DWORD left = DWORD(std::trunc(double(elapsed) / progress * (1.0 - progress) + 0.5));
    if (left == 0)
    {
        mEstimate[0] = 0;
        return mEstimate;
    }
    const unsigned hours = left / 3600, minutes = (left % 3600) / 60, seconds = left % 60;
    const char* hourWord = hours > 1 ? "hours" : "hour";
    const char* minuteWord = minutes > 1 ? "minutes" : "minute";
    const char* secondWord = seconds > 1 ? "seconds" : "second";
    if (hours > 0)
        snprintf(mEstimate, sizeof(mEstimate), "Estimated time left: %d %s %d %s %d %s", int(hours), hourWord,
                 int(minutes), minuteWord, int(seconds), secondWord);
    else if (minutes > 0)
        snprintf(mEstimate, sizeof(mEstimate), "Estimated time left: %d %s %d %s", int(minutes), minuteWord,
                 int(seconds), secondWord);
    else
        snprintf(mEstimate, sizeof(mEstimate), "Estimated time left: %d %s", int(seconds), secondWord);
    return mEstimate;
}
