#include "objectviews/PersistObjectDropTarget.h"
#include "ui/Resources.h"

// objectviews's process-wide state, built when the library loads (after corekit and the ui layer, which it
// links against) and torn down in reverse when it unloads.
namespace
{
// The library's place in the program's resource chain. The views' pictures are their subclasses' (the
// image list's bitmap is looked up along the chain), so the table holds nothing of its own.
const SResourceTable kTable = {"objectviews", nullptr, 0,       nullptr, 0,       nullptr, 0,
                               nullptr,       0,       nullptr, 0,       nullptr, 0};
HINSTANCE sModule = nullptr;

__attribute__((constructor(101))) void ObjectviewsStartup()
{
    // The clipboard format "Persist Object" of the views' drags.
    CPersistObjectDropTarget::sInitialized = CPersistObjectDropTarget::Initialize();
    // As an extension library: joins the program's resource chain.
    sModule = RegisterResourceModule(&kTable, FALSE);
}

__attribute__((destructor(101))) void ObjectviewsShutdown()
{
    if (sModule)
        UnregisterResourceModule(sModule);
    sModule = nullptr;
}
} // namespace
