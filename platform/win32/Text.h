#pragma once

// Conversion between multi-byte text and wide (UTF-16) text. The ANSI code page is UTF-8.

#include "win32/Export.h"
#include "win32/Types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif
#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

extern "C"
{
    // The ANSI and OEM code pages: both UTF-8 here.
    WIN32_API UINT WINAPI GetACP();
    WIN32_API UINT WINAPI GetOEMCP();

    // cbMultiByte -1 converts up to and including the terminating zero. cchWideChar 0 asks for the size in
    // characters. A buffer that is too small fails with ERROR_INSUFFICIENT_BUFFER; ill-formed input becomes
    // U+FFFD unless MB_ERR_INVALID_CHARS asks for failure (ERROR_NO_UNICODE_TRANSLATION).
    WIN32_API int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte,
                                             LPWSTR wide, int cchWideChar);

    // cchWideChar -1 converts up to and including the terminating zero. cbMultiByte 0 asks for the size in
    // bytes. Unpaired surrogates become U+FFFD unless WC_ERR_INVALID_CHARS asks for failure. With CP_UTF8 the
    // default-character arguments must be null.
    WIN32_API int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int cchWideChar,
                                             LPSTR multiByte, int cbMultiByte, LPCSTR defaultChar,
                                             LPBOOL usedDefaultChar);
}
