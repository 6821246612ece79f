#pragma once

#include "com/Guid.h"
#include "win32/Types.h"

// The module's resource table: in the resource chain while the module is loaded, where its property page
// finds its dialog. A template's initialisation routine.
void CALLBACK TimingfiltersResources(BOOL loading, const CLSID* clsid);
