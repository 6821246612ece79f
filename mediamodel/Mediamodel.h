#pragma once

#include "mediamodel/Export.h"

// mediamodel's process-wide state, built once when the library loads (after corekit, winkit and uikit)
// and torn down in reverse when it unloads: each persistent class's entry in corekit's type registry.
MEDIAMODEL_API void MediamodelStartup();
MEDIAMODEL_API void MediamodelShutdown();
