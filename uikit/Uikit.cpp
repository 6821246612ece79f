#include "uikit/Timer.h"

// uikit's process-wide state, built when the library loads (after corekit and winkit, which it links
// against) and torn down in reverse when it unloads.
namespace
{
__attribute__((constructor(102))) void UikitStartup()
{
    // The window timers' list.
    CTimer::Initialize();
}

__attribute__((destructor(102))) void UikitShutdown()
{
    CTimer::Terminate();
}
} // namespace
