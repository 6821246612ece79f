#pragma once

// The class of the tests' filter module (libdshowtestmodule.so): an in-place filter that adds one to each
// numbered frame.

#include "com/Guid.h"

// {B7E2A9C4-1D35-4F80-A6B2-7C9E0D14F306}
DEFINE_GUID(CLSID_TestModuleFilter, 0xB7E2A9C4, 0x1D35, 0x4F80, 0xA6, 0xB2, 0x7C, 0x9E, 0x0D, 0x14, 0xF3,
            0x06);
