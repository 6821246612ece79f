#pragma once

// Brackets a load that could crash the process: the registry value "Crash Guard"/"Running" of the
// application's key is 1 while a guard lives, so a process that dies inside leaves 1 behind, which the next
// run's guard finds.

#include "uikit/Export.h"

class UIKIT_API StCrashGuard
{
public:
    // Reads the flag (crashed when it was already set), then sets it. The first live guard of the process
    // becomes the process-wide one.
    StCrashGuard();
    // A copy takes the flag only: it touches neither the registry nor the process-wide guard.
    StCrashGuard(const StCrashGuard& other);
    StCrashGuard& operator=(const StCrashGuard& other);
    // Clears the flag, also while an outer guard still lives.
    virtual ~StCrashGuard();

    bool Crashed() const { return mCrashed; }
    // The process-wide guard's flag; false without one.
    static bool CrashedLastTime();

    static StCrashGuard* sGuard;

private:
    bool mCrashed = false;
    bool mRegistered = false; // this is sGuard
    bool mCopy = false;
};
