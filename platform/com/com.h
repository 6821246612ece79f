#pragma once

// The Windows COM facilities of the platform's com library in one include.

#include "com/Apartment.h"
#include "com/ClassRegistry.h"
#include "com/ComError.h"
#include "com/Dispatch.h"
#include "com/Guid.h"
#include "com/Moniker.h"
#include "com/OleAuto.h"
#include "com/OleCtl.h"
#include "com/Persist.h"
#include "com/Picture.h"
#include "com/Stream.h"
#include "com/TaskMemory.h"
#include "com/Unknown.h"
