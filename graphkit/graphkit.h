#pragma once

// graphkit's public headers in one include.

#include "graphkit/DirectShowFilter.h"
#include "graphkit/DirectShowGraph.h"
#include "graphkit/DirectShowWindow.h"
#include "graphkit/Export.h"
#include "graphkit/FilterPin.h"
#include "graphkit/Graphkit.h"
#include "graphkit/InOutFilter.h"
#include "graphkit/InputFilter.h"
#include "graphkit/Resource.h"
#include "graphkit/SinkFilter.h"
