#pragma once

// The Windows Media Format runtime's interfaces and types in one include.

#include "wmf/WmSdk.h"
