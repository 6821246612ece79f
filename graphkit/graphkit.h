#pragma once

// graphkit's public headers in one include.

#include "graphkit/AudioFileHandler.h"
#include "graphkit/DirectShowFilter.h"
#include "graphkit/DirectShowGraph.h"
#include "graphkit/DirectShowInterface.h"
#include "graphkit/DirectShowUtils.h"
#include "graphkit/DirectShowWindow.h"
#include "graphkit/Export.h"
#include "graphkit/FilterPin.h"
#include "graphkit/FilterRegistration.h"
#include "graphkit/Graphkit.h"
#include "graphkit/InOutFilter.h"
#include "graphkit/InputFilter.h"
#include "graphkit/PinFormats.h"
#include "graphkit/Resource.h"
#include "graphkit/SinkFilter.h"
#include "graphkit/SlideShowHandler.h"
