#pragma once

#include "com/Guid.h"
#include "win32/Types.h"

// The module's resource table: in the resource chain while the module is loaded, where its property
// pages find their dialogs and titles. A template's initialisation routine.
void CALLBACK EffectfiltersResources(BOOL loading, const CLSID* clsid);
