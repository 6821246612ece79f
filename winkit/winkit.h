#pragma once

// winkit's public headers in one include.

#include "winkit/DateTime.h"
#include "winkit/DragIndicator.h"
#include "winkit/Export.h"
#include "winkit/FileUtils.h"
#include "winkit/HotKeyListener.h"
#include "winkit/Library.h"
#include "winkit/Version.h"
#include "winkit/WindowsProgressAction.h"
#include "winkit/AsyncFileWriter.h"
#include "winkit/DoubleBufferThread.h"
#include "winkit/FileDataBuffer.h"
#include "winkit/OtCriticalSection.h"
#include "winkit/ThreadBufferController.h"
#include "winkit/WaveDataBuffer.h"
#include "winkit/WaveOutDevice.h"
