#include "corekit/Corekit.h"

#include "corekit/ColorKernels.h"
#include "corekit/ColorPreference.h"
#include "corekit/ColorSpace.h"
#include "corekit/MetaClass.h"
#include "corekit/MetaClassController.h"
#include "corekit/PersistList.h"
#include "corekit/PersistStorage.h"
#include "corekit/StringBuffer.h"

namespace
{
// The video core's process-wide tables: the colour-format preference lists, then the colour-space
// tables and the row kernels for this processor.
void StartVideoTables()
{
    UColorPreference::Initialize();
    UColorSpace::Initialize();
    UColorKernels::Initialize();
}

// In reverse. The colour-space tables are plain arrays with nothing to free.
void StopVideoTables()
{
    UColorPreference::Terminate();
}
} // namespace

// corekit's process-wide state. The order is binding: each step may use what the steps before it built,
// and libraries that load after corekit find all of it ready.
void CorekitStartup()
{
    // 1. The scratch ring for short-lived strings.
    UStringBuffer::Initialize();

    // 2. The type registry's list, before any metaclass.
    CMetaClassController::Initialize();

    // 3. The list class's metaclass, registered with type 0 and typed at once.
    if (!CPersistList::sMetaClass)
        CPersistList::sMetaClass = new CMetaClass;
    CPersistList::sInitialized = CPersistList::Initialize();

    // 4. The inverse byte table of the persistence stream.
    CPersistStorage::sInitialized = CPersistStorage::Initialize();

    // 5. The video core's tables.
    StartVideoTables();
}

void CorekitShutdown()
{
    // In reverse.
    StopVideoTables();

    CPersistStorage::sInitialized = false;

    CPersistList::sInitialized = false;
    delete CPersistList::sMetaClass;
    CPersistList::sMetaClass = nullptr;

    CMetaClassController::Terminate();

    UStringBuffer::sInitialized = false;
}

namespace
{
// Before any other initialiser of the library, after every other finaliser.
__attribute__((constructor(101))) void CorekitLoad()
{
    CorekitStartup();
}
__attribute__((destructor(101))) void CorekitUnload()
{
    CorekitShutdown();
}
} // namespace
