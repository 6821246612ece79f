#include "uikit/CrashGuard.h"

#include "uikit/Registry.h"

StCrashGuard* StCrashGuard::sGuard = nullptr;

namespace
{
CRegistry Flag()
{
    return CRegistry("Crash Guard", "Running");
}
} // namespace

StCrashGuard::StCrashGuard()
{
    CRegistry flag = Flag();
    mCrashed = flag.GetValue(0) != 0;
    flag.SetValue(1);
    if (sGuard == nullptr)
    {
        sGuard = this;
        mRegistered = true;
    }
}

StCrashGuard::StCrashGuard(const StCrashGuard& other) : mCrashed(other.mCrashed), mCopy(true) {}

StCrashGuard& StCrashGuard::operator=(const StCrashGuard& other)
{
    mCrashed = other.mCrashed;
    return *this;
}

StCrashGuard::~StCrashGuard()
{
    // A copy never set the flag and leaves it alone.
    if (!mCopy)
        Flag().SetValue(0);
    if (mRegistered)
        sGuard = nullptr;
}

bool StCrashGuard::CrashedLastTime()
{
    return sGuard != nullptr && sGuard->Crashed();
}
