#pragma once

// The Windows facilities of the platform's win32 library in one include.

#include "win32/Types.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/GlobalMemory.h"
#include "win32/Keyboard.h"
#include "win32/Module.h"
#include "win32/Sync.h"
#include "win32/Text.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/Version.h"
#include "win32/Registry.h"
#include "win32/Profile.h"
#include "win32/NumberText.h"
#include "win32/UserFolders.h"
#include "win32/MmSystem.h"
#include "win32/Shell.h"
