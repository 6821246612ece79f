#pragma once

// objectviews's public headers in one include.

#include "objectviews/DragIndicator.h"
#include "objectviews/Export.h"
#include "objectviews/ObjectControlDisplay.h"
#include "objectviews/ObjectListControl.h"
#include "objectviews/ObjectListDisplay.h"
#include "objectviews/ObjectNode.h"
#include "objectviews/ObjectNodeWindow.h"
#include "objectviews/ObjectTreeControl.h"
#include "objectviews/ObjectTreeDisplay.h"
#include "objectviews/PersistObjectDropTarget.h"
