#include "uikit/DrawingUtils.h"
#include "uikit/Timer.h"

// uikit's process-wide state, built when the library loads (after corekit and winkit, which it links
// against) and torn down in reverse when it unloads.
namespace
{
__attribute__((constructor(102))) void UikitStartup()
{
    // The window timers' list.
    CTimer::Initialize();
    // The shared fonts and brushes.
    UDrawingUtils::Initialize();
}

__attribute__((destructor(102))) void UikitShutdown()
{
    UDrawingUtils::Terminate();
    CTimer::Terminate();
}
} // namespace
