#pragma once

// Numbers as text in the C locale, whatever the process locale is. Stored data (ini files, the registry,
// saved objects) must read back the same on every machine, and the UI toolkit sets the process locale
// from the environment, where "%f" would write "29,970000" and atof would stop at the '.'. Use these in
// place of printf, atof, atoi and strtol on anything that is stored.

#include "win32/Export.h"
#include "win32/Types.h"

#include <cstdarg>
#include <cstddef>
#include <string>

class WIN32_API UNumberText
{
public:
    // snprintf in the C locale: at most size bytes with the terminator; returns the length the whole
    // text has (as snprintf), or a negative value on a bad format.
    static int Format(char* buffer, size_t size, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static int FormatV(char* buffer, size_t size, const char* format, va_list arguments);

    // The whole formatted text.
    static std::string ToText(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // "%d" of the 32-bit pattern read as signed: 0xFFFFFFFF is "-1".
    static std::string FromLong(LONG value);
    // "%u".
    static std::string FromULong(ULONG value);
    // "%f": six decimals.
    static std::string FromDouble(double value);

    // strtod and atof in the C locale; null reads as 0.
    static double Strtod(const char* text, char** end);
    static double Atof(const char* text);

    // strtol and strtoul of a 32-bit long: out of range saturates (LONG_MAX, LONG_MIN, ULONG_MAX) as a
    // 32-bit long does; base as strtol's. atoi is strtol in base 10. Null reads as 0.
    static LONG Strtol(const char* text, char** end, int base);
    static ULONG Strtoul(const char* text, char** end, int base);
    static INT Atoi(const char* text);

    // The leading integer of a text as a 32-bit pattern, the way numbers written with "%d" or "%u" read
    // back: optional blanks and sign, decimal digits or "0x" and hex digits. "-1" and "4294967295" both
    // give 0xFFFFFFFF. Returns false, value 0, when no digit starts the text; digits beyond the 32-bit
    // range keep the low 32 bits of the saturated 64-bit value.
    static bool ToPattern(const char* text, ULONG& value);
};
