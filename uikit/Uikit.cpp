#include "uikit/DrawingUtils.h"
#include "uikit/Resource.h"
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
    // As an extension library: the dialogs, bitmaps, menu and strings join the program's resource chain.
    UUikitResources::Join();
}

__attribute__((destructor(102))) void UikitShutdown()
{
    UUikitResources::Leave();
    UDrawingUtils::Terminate();
    CTimer::Terminate();
}
} // namespace
