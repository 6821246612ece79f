#pragma once

#include "corekit/Export.h"

// corekit's process-wide state, built once when the library loads and torn down in reverse when it
// unloads. Both run on their own from the loader; they are public so that a build of corekit's classes
// compiled into another module can run them itself.
COREKIT_API void CorekitStartup();
COREKIT_API void CorekitShutdown();
