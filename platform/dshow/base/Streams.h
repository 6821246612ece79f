#pragma once

// The base classes for filters in one include.

#include "dshow/dshow.h"

#include "dshow/base/Allocator.h"
#include "dshow/base/AMEvent.h"
#include "dshow/base/AMThread.h"
#include "dshow/base/BaseFilter.h"
#include "dshow/base/BasePin.h"
#include "dshow/base/BaseRenderer.h"
#include "dshow/base/CritSec.h"
#include "dshow/base/FactoryTemplate.h"
#include "dshow/base/MediaType.h"
#include "dshow/base/PosPassThru.h"
#include "dshow/base/ReferenceClock.h"
#include "dshow/base/RefTime.h"
#include "dshow/base/Seeking.h"
#include "dshow/base/Source.h"
#include "dshow/base/TransformFilter.h"
#include "dshow/base/TransInPlaceFilter.h"
#include "dshow/base/Unknown.h"
