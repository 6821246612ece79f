#pragma once

// IPv4 addresses as 32-bit numbers, the first field of the dotted text in the high byte.

#include "uikit/Export.h"

#include "ui/afx/String.h"
#include "win32/Types.h"

class UIKIT_API UIpUtils
{
public:
    // "%d.%d.%d.%d" from the high byte down.
    static CString FormatIpAddress(ULONG address);
    // Up to four dot-separated fields, each read as a decimal number from the start of its field (no
    // digits give 0) and taken modulo 256 ("300" gives 44); missing fields are 0; null gives 0.
    static ULONG ParseIpAddress(const char* text);
};
