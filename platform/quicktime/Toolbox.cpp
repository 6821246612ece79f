#include "quicktime/Toolbox.h"

#include <atomic>

namespace quicktime
{
namespace
{
std::atomic<int> sInitialized{0};
std::atomic<int> sEntered{0};
thread_local OSErr tMoviesError = noErr;
} // namespace

OSErr SetMoviesError(OSErr result)
{
    tMoviesError = result;
    return result;
}

OSErr CheckEntered()
{
    return SetMoviesError(sEntered.load() > 0 ? noErr : movieToolboxUninitialized);
}

OSErr InitializeQTML(SInt32)
{
    ++sInitialized;
    return noErr;
}

void TerminateQTML()
{
    int count = sInitialized.load();
    while (count > 0 && !sInitialized.compare_exchange_weak(count, count - 1))
    {
    }
}

OSErr EnterMovies()
{
    if (sInitialized.load() == 0)
        return SetMoviesError(movieToolboxUninitialized);
    ++sEntered;
    return SetMoviesError(noErr);
}

void ExitMovies()
{
    int count = sEntered.load();
    while (count > 0 && !sEntered.compare_exchange_weak(count, count - 1))
    {
    }
}

OSErr GetMoviesError()
{
    return tMoviesError;
}

namespace
{
const SQuickTimeEntries sEntries = {sizeof(SQuickTimeEntries), &InitializeQTML,
#define QUICKTIME_ENTRY_ADDRESS(type, name, params, args, absent) &name,
                                    QUICKTIME_ENTRIES(QUICKTIME_ENTRY_ADDRESS)
#undef QUICKTIME_ENTRY_ADDRESS
};
} // namespace
} // namespace quicktime

extern "C" __attribute__((visibility("default"))) const SQuickTimeEntries* QTMLGetEntries(UInt32 version)
{
    return version == kQuickTimeEntriesVersion ? &quicktime::sEntries : nullptr;
}
