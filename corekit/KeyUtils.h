#pragma once

#include "corekit/Export.h"

// The modifier keys' current state from the window system.
class COREKIT_API UKeyUtils
{
public:
    static bool IsControlDown();
    static bool IsShiftDown();
    static bool IsAltDown();
};
