#pragma once

// The streaming runtime's interfaces, types and values in one include. The base classes for filters are
// in dshow/base/Streams.h.

#include "dshow/Control.h"
#include "dshow/Errors.h"
#include "dshow/Events.h"
#include "dshow/Guids.h"
#include "dshow/Interfaces.h"
#include "dshow/MediaTypes.h"
#include "dshow/WriterInterfaces.h"
