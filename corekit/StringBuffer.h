#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

#include <cstddef>

// One process-wide ring of 1024 bytes for short-lived strings. A returned piece stays valid only until
// later requests have used up the ring after it: callers copy a result they must keep. UI thread only.
class COREKIT_API UStringBuffer
{
public:
    enum
    {
        kSize = 1024
    };

    static void Initialize();

    // n bytes of the ring; a request above the ring's size gets the whole ring.
    static char* Reserve(unsigned short n);

    static char* Text(const char* s);
    static char* Text(int v);
    // From the ANSI code page to UTF-16, and back; both cut to fit the ring and always terminated.
    static WCHAR* ToWide(const char* s);
    static char* ToMultiByte(const WCHAR* w);

    static char sBuffer[kSize];
    static char* sCurrentPtr;
    static bool sInitialized;

private:
    // Reserves n bytes; when n is above the ring's size, the whole ring and usable tells how much.
    static char* ReserveUpTo(size_t n, size_t& usable);
};
