#pragma once

// corekit's public headers in one include.

#include "corekit/Handle.h"
#include "corekit/PointerList.h"
