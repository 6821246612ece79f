#pragma once

#include "corekit/Export.h"

// Fixed-size copies; each returns dst.
class COREKIT_API UMemoryUtils
{
public:
    static void* memcpy1(void* dst, void* src);
    static void* memcpy2(void* dst, void* src);
    static void* memcpy4(void* dst, void* src);
    static void* memcpy8(void* dst, void* src);
    static void* memcpy16(void* dst, void* src);
    static void* memcpy32(void* dst, void* src);
    static void* memcpy64(void* dst, void* src);
    static void* memcpy128(void* dst, void* src);
    static void* memcpy256(void* dst, void* src);
    static void* memcpy512(void* dst, void* src);
    static void* memcpy1024(void* dst, void* src);
    // Whole blocks of 1024 bytes, then the rest.
    static void fastmemcpy(void* dst, void* src, int n);
};
