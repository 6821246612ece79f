#pragma once

// Version records read from a file without loading it. Every deliverable carries a fixed file-info
// block in its section ".ostrel_version"; GetFileVersionInfo returns it inside a version block whose
// root ("\\") VerQueryValue finds.

#include "win32/Export.h"
#include "win32/Types.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u

struct VS_FIXEDFILEINFO
{
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

typedef UINT* PUINT;

extern "C"
{
    // 0 when the file has no readable record (ERROR_FILE_NOT_FOUND, ERROR_BAD_FORMAT for a file that is
    // not a well-formed ELF file, ERROR_RESOURCE_TYPE_NOT_FOUND for one without a record).
    WIN32_API DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR path, LPDWORD handle);
    // A buffer smaller than the size query asked for receives the block cut to its size.
    WIN32_API BOOL WINAPI GetFileVersionInfoA(LPCSTR path, DWORD handle, DWORD size, LPVOID data);
    // Only the root block "\\" exists: the VS_FIXEDFILEINFO inside the version block.
    WIN32_API BOOL WINAPI VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);
}

inline DWORD GetFileVersionInfoSize(LPCSTR path, LPDWORD handle)
{
    return GetFileVersionInfoSizeA(path, handle);
}
inline BOOL GetFileVersionInfo(LPCSTR path, DWORD handle, DWORD size, LPVOID data)
{
    return GetFileVersionInfoA(path, handle, size, data);
}
inline BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length)
{
    return VerQueryValueA(block, subBlock, buffer, length);
}
