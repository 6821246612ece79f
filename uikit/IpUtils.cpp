#include "uikit/IpUtils.h"

CString UIpUtils::FormatIpAddress(ULONG address)
{
    CString text;
    text.Format("%d.%d.%d.%d", static_cast<int>((address >> 24) & 0xFF),
                static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
                static_cast<int>(address & 0xFF));
    return text;
}

ULONG UIpUtils::ParseIpAddress(const char* text)
{
    if (!text)
        return 0;
    ULONG address = 0;
    const char* p = text;
    for (int field = 0; field < 4; ++field)
    {
        // As a decimal number is read from the start of a text: blanks, a sign, then digits. Only the low
        // byte is kept, so the number is reduced as it is read and never overflows.
        while (*p == ' ' || *p == '\t')
            ++p;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        unsigned value = 0;
        while (*p >= '0' && *p <= '9')
            value = (value * 10 + static_cast<unsigned>(*p++ - '0')) & 0xFF;
        if (negative)
            value = (0x100 - value) & 0xFF;
        address |= static_cast<ULONG>(value) << (24 - 8 * field);
        while (*p && *p != '.')
            ++p;
        if (!*p)
            break;
        ++p;
    }
    return address;
}
