#include "corekit/MemoryUtils.h"

#include <cstring>

namespace
{
template <int N>
void* CopyHalves(void* dst, void* src)
{
    std::memcpy(dst, src, N / 2);
    std::memcpy(static_cast<char*>(dst) + N / 2, static_cast<char*>(src) + N / 2, N / 2);
    return dst;
}
} // namespace

void* UMemoryUtils::memcpy1(void* dst, void* src)
{
    return std::memcpy(dst, src, 1);
}
void* UMemoryUtils::memcpy2(void* dst, void* src)
{
    return std::memcpy(dst, src, 2);
}
void* UMemoryUtils::memcpy4(void* dst, void* src)
{
    return std::memcpy(dst, src, 4);
}
void* UMemoryUtils::memcpy8(void* dst, void* src)
{
    return std::memcpy(dst, src, 8);
}
void* UMemoryUtils::memcpy16(void* dst, void* src)
{
    return CopyHalves<16>(dst, src);
}
void* UMemoryUtils::memcpy32(void* dst, void* src)
{
    return CopyHalves<32>(dst, src);
}
void* UMemoryUtils::memcpy64(void* dst, void* src)
{
    return CopyHalves<64>(dst, src);
}
void* UMemoryUtils::memcpy128(void* dst, void* src)
{
    return CopyHalves<128>(dst, src);
}
void* UMemoryUtils::memcpy256(void* dst, void* src)
{
    return CopyHalves<256>(dst, src);
}
void* UMemoryUtils::memcpy512(void* dst, void* src)
{
    return CopyHalves<512>(dst, src);
}
void* UMemoryUtils::memcpy1024(void* dst, void* src)
{
    return CopyHalves<1024>(dst, src);
}

void UMemoryUtils::fastmemcpy(void* dst, void* src, int n)
{
    auto* d = static_cast<char*>(dst);
    auto* s = static_cast<char*>(src);
    for (int i = 0; i < n / 1024; ++i, d += 1024, s += 1024)
        memcpy1024(d, s);
    if (n % 1024 > 0)
        std::memcpy(d, s, n % 1024);
}
