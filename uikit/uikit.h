#pragma once

// uikit's public headers in one include.

#include "uikit/Export.h"
#include "uikit/ApplicationUtils.h"
#include "uikit/IniProfile.h"
#include "uikit/Registry.h"
