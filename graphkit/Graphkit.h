#pragma once

#include "graphkit/Export.h"

// graphkit's process-wide state, built once when the library loads (after corekit, winkit and uikit)
// and torn down in reverse when it unloads: its place in the program's resource chain.
GRAPHKIT_API void GraphkitStartup();
GRAPHKIT_API void GraphkitShutdown();
