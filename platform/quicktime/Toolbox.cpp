#include "quicktime/Toolbox.h"

namespace quicktime
{
namespace
{
StToolbox* sToolbox = nullptr;
thread_local OSErr tMoviesError = noErr;

// Before any other initialiser of the library, after every other finaliser.
__attribute__((constructor(101))) void ToolboxLoad()
{
    sToolbox = new StToolbox;
}
__attribute__((destructor(101))) void ToolboxUnload()
{
    delete sToolbox;
    sToolbox = nullptr;
}

// Counts down, never below 0: an unmatched end call changes nothing.
void CountDown(std::atomic<int>& count)
{
    int value = count.load();
    while (value > 0 && !count.compare_exchange_weak(value, value - 1))
    {
    }
}
} // namespace

StToolbox& Toolbox()
{
    return *sToolbox;
}

OSErr SetMoviesError(OSErr result)
{
    tMoviesError = result;
    return result;
}

OSErr CheckEntered()
{
    return SetMoviesError(Toolbox().entered.load() > 0 ? noErr : movieToolboxUninitialized);
}

OSErr InitializeQTML(SInt32)
{
    ++Toolbox().initialized;
    return noErr;
}

void TerminateQTML()
{
    CountDown(Toolbox().initialized);
}

OSErr EnterMovies()
{
    if (Toolbox().initialized.load() == 0)
        return SetMoviesError(movieToolboxUninitialized);
    ++Toolbox().entered;
    return SetMoviesError(noErr);
}

void ExitMovies()
{
    CountDown(Toolbox().entered);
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
