#pragma once

#include "corekit/Export.h"

#include <cstddef>

// Thin byte-string helpers over the C library.
class COREKIT_API UStringUtils
{
public:
    static char* strcpy(char* dst, const char* src);
    static char* strncpy(char* dst, const char* src, size_t n);
    static char* strcat(char* dst, const char* src);
    static char* strncat(char* dst, const char* src, size_t n);
    // -1 when either pointer is null, else the C comparison.
    static int strcmp(const char* a, const char* b);
    static int strncmp(const char* a, const char* b, size_t n);
    static size_t strlen(const char* s);
    static const char* strstr(const char* s, const char* part);
    static char* strstr(char* s, const char* part);
    static const char* strchr(const char* s, int c);
    static char* strchr(char* s, int c);
    static const char* strrchr(const char* s, int c);
    static char* strrchr(char* s, int c);

    // out[0] is the length as one byte, then the text with its terminator.
    static void CtoPascal(unsigned char* out, const char* s);
    // Inserts c at pos, moving the rest (with its terminator) one place right; pos at the length appends.
    static void InsertAt(char* s, short pos, char c);
    // Removes every occurrence of c.
    static void RemoveChar(char* s, char c);
};
