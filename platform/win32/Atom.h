#pragma once

// The global atom table, for the integer atoms the system asks for: MAKEINTATOM(n) and "#n" give n for n
// from 1 to 0xBFFF. Named atoms are not kept (nothing of the system uses them).

#include "win32/Export.h"
#include "win32/Types.h"

typedef WORD ATOM;

#ifndef MAKEINTATOM
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#endif
#define MAXINTATOM 0xC000

extern "C"
{
    // The integer atom, or 0 (ERROR_INVALID_PARAMETER) for 0, values from 0xC000 and names.
    WIN32_API ATOM WINAPI GlobalAddAtomA(LPCSTR name);
}

#define GlobalAddAtom GlobalAddAtomA
