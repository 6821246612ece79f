#pragma once

// Initialising COM on a thread. A thread joins the single-threaded (apartment) or the multithreaded model
// and stays in it until its calls are balanced by CoUninitialize; asking for the other model meanwhile
// fails with RPC_E_CHANGED_MODE. A thread that never initialised COM may still create objects while some
// thread of the process is in the multithreaded model (the implicit multithreaded apartment), as on
// Windows; otherwise class creation fails with CO_E_NOTINITIALIZED.

#include "com/ComError.h"
#include "com/Export.h"
#include "win32/Types.h"

typedef enum tagCOINIT
{
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_DISABLE_OLE1DDE = 0x4,
    COINIT_SPEED_OVER_MEMORY = 0x8,
} COINIT;

extern "C"
{
    // S_OK for the thread's first call, S_FALSE for a further one of the same model.
    COM_API HRESULT WINAPI CoInitialize(LPVOID reserved);
    COM_API HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD flags);
    // The process's last one also unloads every module that no longer serves objects.
    COM_API void WINAPI CoUninitialize();
}

namespace com
{
// Whether the calling thread may create objects now (see above).
COM_API bool IsThreadInitialized();
} // namespace com
