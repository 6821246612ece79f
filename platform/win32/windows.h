#pragma once

// The Windows facilities of the platform's win32 library in one include.

#include "win32/Types.h"
#include "win32/Error.h"
