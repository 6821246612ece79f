#pragma once

// Opening a document, folder or address with the desktop's handler for it: ShellExecute runs `xdg-open`
// (found on PATH) with the file or address as its one argument, never through a shell, and does not wait
// for it. Which addresses may be opened is the caller's decision.

#include "win32/Export.h"
#include "win32/Types.h"

// Results of ShellExecute at or below 32 are errors.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

extern "C"
{
    // operation null or "open" (any other verb: SE_ERR_NOASSOC). file: a path (relative ones are taken
    // from directory when given, else from the current folder; a missing one gives SE_ERR_FNF) or an
    // address with a scheme ("https://..."). Parameters are not passed on: a document takes none. The
    // window and the show command are not used. Returns a value above 32 once the handler was started;
    // SE_ERR_FNF also when no handler could be started.
    WIN32_API HINSTANCE WINAPI ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                             LPCSTR directory, INT showCommand);
}

#define ShellExecute ShellExecuteA
