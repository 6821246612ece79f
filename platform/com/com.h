#pragma once

// The Windows COM facilities of the platform's com library in one include.

#include "com/Apartment.h"
#include "com/ComError.h"
#include "com/Guid.h"
#include "com/OleAuto.h"
#include "com/Picture.h"
#include "com/Stream.h"
#include "com/TaskMemory.h"
#include "com/Unknown.h"
