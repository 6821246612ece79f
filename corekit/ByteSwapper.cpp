#include "corekit/ByteSwapper.h"

#include <cstring>
#include <utility>

namespace
{
template <typename T>
void Reverse(T& v)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    std::memcpy(&v, bytes, sizeof(T));
}

template <typename T>
T Reversed(T v)
{
    Reverse(v);
    return v;
}
} // namespace

LONG UByteSwapper::SwapData(LONG v)
{
    return Reversed(v);
}
ULONG UByteSwapper::SwapData(ULONG v)
{
    return Reversed(v);
}
SHORT UByteSwapper::SwapData(SHORT v)
{
    return Reversed(v);
}
USHORT UByteSwapper::SwapData(USHORT v)
{
    return Reversed(v);
}

void UByteSwapper::Swap(SHORT& v)
{
    Reverse(v);
}
void UByteSwapper::Swap(USHORT& v)
{
    Reverse(v);
}
void UByteSwapper::Swap(LONG& v)
{
    Reverse(v);
}
void UByteSwapper::Swap(ULONG& v)
{
    Reverse(v);
}
void UByteSwapper::Swap(float& v)
{
    Reverse(v);
}
void UByteSwapper::Swap(double& v)
{
    Reverse(v);
}
