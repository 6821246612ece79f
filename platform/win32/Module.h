#pragma once

// Shared libraries as modules. LoadLibrary("name.dll") opens "libname.so": from the program's library
// folder (../lib beside the program) first, then through the loader's search. A bare name never searches
// the current folder; a name with a '/' is opened as that path.

#include "win32/Export.h"
#include "win32/Types.h"

// Callers cast it to the function's type; void (*)() is the type the compiler accepts any cast from.
typedef void(WINAPI* FARPROC)();

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u
#define ERROR_BAD_EXE_FORMAT 193L

extern "C"
{
    WIN32_API HMODULE WINAPI LoadLibraryA(LPCSTR name);
    WIN32_API BOOL WINAPI FreeLibrary(HMODULE module);
    WIN32_API FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
    // A null name gives the program; the module's reference count is not changed.
    WIN32_API HMODULE WINAPI GetModuleHandleA(LPCSTR name);
    // With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, name is an address inside the module: a library finds
    // its own handle from one of its functions.
    WIN32_API BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE* module);
    // The module's file (the program's with a null module). A result that does not fit is cut to size - 1
    // characters and ERROR_INSUFFICIENT_BUFFER is set; the result is always terminated.
    WIN32_API DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
}

inline HMODULE LoadLibrary(LPCSTR name)
{
    return LoadLibraryA(name);
}
inline HMODULE GetModuleHandle(LPCSTR name)
{
    return GetModuleHandleA(name);
}
inline BOOL GetModuleHandleEx(DWORD flags, LPCSTR name, HMODULE* module)
{
    return GetModuleHandleExA(flags, name, module);
}
inline DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size)
{
    return GetModuleFileNameA(module, fileName, size);
}

// The folder of the program's libraries, without a trailing '/'.
WIN32_API const char* GetProgramLibraryFolder();
