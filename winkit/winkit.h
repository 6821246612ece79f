#pragma once

// winkit's public headers in one include.

#include "winkit/Export.h"
