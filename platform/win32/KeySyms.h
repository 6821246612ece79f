#pragma once

// For the platform's own use: the X key symbols that stand for a virtual key, so that the keyboard state
// and the window system's hot keys read the keys alike.

#include "win32/Export.h"

// Fills up to max key symbols (X KeySym values) of the virtual key; returns how many it filled.
WIN32_API int VirtualKeyToKeySyms(int virtualKey, unsigned long* syms, int max);
