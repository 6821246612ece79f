#pragma once

// uikit's public headers in one include.

#include "uikit/Export.h"
#include "uikit/ApplicationUtils.h"
#include "uikit/IniProfile.h"
#include "uikit/Registry.h"
#include "uikit/DirectoryPrompter.h"
#include "uikit/BitmapCapture.h"
#include "uikit/DirectoryUtils.h"
#include "uikit/DrawingUtils.h"
#include "uikit/DropFileList.h"
#include "uikit/FilePrompter.h"
#include "uikit/FilePrompterTypes.h"
#include "uikit/Path.h"
#include "uikit/ShellUtils.h"
#include "uikit/Timer.h"
#include "uikit/WebAddresses.h"
#include "uikit/WindowsUtils.h"
#include "uikit/WorkerThread.h"
