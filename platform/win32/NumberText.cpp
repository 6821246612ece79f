#include "win32/NumberText.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace
{
// One C locale for the process, made on first use; never freed, as the process may format until it ends.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Switches the calling thread to the C locale for one call.
class StCLocale
{
public:
    StCLocale() : mPrevious(uselocale(CLocale())) {}
    ~StCLocale() { uselocale(mPrevious); }
    StCLocale(const StCLocale&) = delete;
    StCLocale& operator=(const StCLocale&) = delete;

private:
    locale_t mPrevious;
};
} // namespace

int UNumberText::FormatV(char* buffer, size_t size, const char* format, va_list arguments)
{
    StCLocale cLocale;
    return std::vsnprintf(buffer, size, format, arguments);
}

int UNumberText::Format(char* buffer, size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatV(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

std::string UNumberText::ToText(const char* format, ...)
{
    char small[64];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = FormatV(small, sizeof(small), format, arguments);
    va_end(arguments);
    std::string text;
    if (length < 0)
        text.clear();
    else if (static_cast<size_t>(length) < sizeof(small))
        text.assign(small, static_cast<size_t>(length));
    else
    {
        std::vector<char> large(static_cast<size_t>(length) + 1);
        FormatV(large.data(), large.size(), format, again);
        text.assign(large.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

std::string UNumberText::FromLong(LONG value)
{
    return ToText("%d", static_cast<int>(value));
}

std::string UNumberText::FromULong(ULONG value)
{
    return ToText("%u", static_cast<unsigned>(value));
}

std::string UNumberText::FromDouble(double value)
{
    return ToText("%f", value);
}

double UNumberText::Strtod(const char* text, char** end)
{
    if (text == nullptr)
    {
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    return strtod_l(text, end, CLocale());
}

double UNumberText::Atof(const char* text)
{
    return Strtod(text, nullptr);
}

LONG UNumberText::Strtol(const char* text, char** end, int base)
{
    if (text == nullptr)
    {
        if (end != nullptr)
            *end = nullptr;
        return 0;
    }
    const long long value = strtoll_l(text, end, base, CLocale());
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<LONG>(value);
}

ULONG UNumberText::Strtoul(const char* text, char** end, int base)
{
    if (text == nullptr)
    {
        if (end != nullptr)
            *end = nullptr;
        return 0;
    }
    // strtoul's rules: a negative number is negated in the unsigned type; out of range saturates.
    const char* start = text;
    while (*start == ' ' || (*start >= '\t' && *start <= '\r'))
        ++start;
    const bool negative = *start == '-';
    const long long value = strtoll_l(text, end, base, CLocale());
    if (negative)
    {
        if (value < -static_cast<long long>(UINT32_MAX))
            return UINT32_MAX;
        return static_cast<ULONG>(value);
    }
    if (value > static_cast<long long>(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<ULONG>(value);
}

INT UNumberText::Atoi(const char* text)
{
    return Strtol(text, nullptr, 10);
}

bool UNumberText::ToPattern(const char* text, ULONG& value)
{
    value = 0;
    if (text == nullptr)
        return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        const char c = p[2];
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        {
            base = 16;
            p += 2;
        }
    }
    if (!((*p >= '0' && *p <= '9') || (base == 16)))
        return false;
    // Accumulate with saturation at the 64-bit limit so that any overlong text still gives a defined value.
    unsigned long long magnitude = 0;
    for (;; ++p)
    {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        if (magnitude > (ULLONG_MAX - static_cast<unsigned>(digit)) / static_cast<unsigned>(base))
            magnitude = ULLONG_MAX;
        else
            magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    if (magnitude > static_cast<unsigned long long>(LLONG_MAX))
        magnitude = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : ULLONG_MAX;
    const unsigned long long pattern = negative ? 0ULL - magnitude : magnitude;
    value = static_cast<ULONG>(pattern & 0xFFFFFFFFULL);
    return true;
}
