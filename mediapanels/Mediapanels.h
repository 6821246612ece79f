#pragma once

#include "mediapanels/Export.h"

// mediapanels' process-wide state, built once when the library loads (after corekit, winkit, uikit,
// mediamodel, graphkit and objectviews) and torn down in reverse when it unloads: its place in the
// program's resource chain, with the resources of every area of the library.
MEDIAPANELS_API void MediapanelsStartup();
MEDIAPANELS_API void MediapanelsShutdown();
