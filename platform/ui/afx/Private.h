#pragma once

// Helpers shared by the framework's sources; not for the system's code.

#include "ui/WinUser.h"

// A standard cursor (IDC_*), loaded once for the process.
HCURSOR AfxStandardCursor(LPCTSTR id);
