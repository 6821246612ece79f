#include "corekit/StringUtils.h"

#include <cstring>

char* UStringUtils::strcpy(char* dst, const char* src)
{
    return std::strcpy(dst, src);
}

char* UStringUtils::strncpy(char* dst, const char* src, size_t n)
{
    return std::strncpy(dst, src, n);
}

char* UStringUtils::strcat(char* dst, const char* src)
{
    return std::strcat(dst, src);
}

char* UStringUtils::strncat(char* dst, const char* src, size_t n)
{
    return std::strncat(dst, src, n);
}

int UStringUtils::strcmp(const char* a, const char* b)
{
    if (!a || !b)
        return -1;
    return std::strcmp(a, b);
}

int UStringUtils::strncmp(const char* a, const char* b, size_t n)
{
    return std::strncmp(a, b, n);
}

size_t UStringUtils::strlen(const char* s)
{
    return std::strlen(s);
}

const char* UStringUtils::strstr(const char* s, const char* part)
{
    return std::strstr(s, part);
}

char* UStringUtils::strstr(char* s, const char* part)
{
    return std::strstr(s, part);
}

const char* UStringUtils::strchr(const char* s, int c)
{
    return std::strchr(s, c);
}

char* UStringUtils::strchr(char* s, int c)
{
    return std::strchr(s, c);
}

const char* UStringUtils::strrchr(const char* s, int c)
{
    return std::strrchr(s, c);
}

char* UStringUtils::strrchr(char* s, int c)
{
    return std::strrchr(s, c);
}

void UStringUtils::CtoPascal(unsigned char* out, const char* s)
{
    const size_t length = std::strlen(s);
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, s, length + 1);
}

void UStringUtils::InsertAt(char* s, short pos, char c)
{
    const size_t length = std::strlen(s);
    std::memmove(s + pos + 1, s + pos, length - pos + 1);
    s[pos] = c;
}

void UStringUtils::RemoveChar(char* s, char c)
{
    char* out = s;
    for (const char* in = s; *in; ++in)
        if (*in != c)
            *out++ = *in;
    *out = 0;
}
