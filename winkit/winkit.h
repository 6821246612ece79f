#pragma once

// winkit's public headers in one include.

#include "winkit/Export.h"
#include "winkit/DateTime.h"
#include "winkit/FileUtils.h"
#include "winkit/Library.h"
#include "winkit/Version.h"
#include "winkit/WindowsProgressAction.h"
