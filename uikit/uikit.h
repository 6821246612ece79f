#pragma once

// uikit's public headers in one include.

#include "uikit/Export.h"
