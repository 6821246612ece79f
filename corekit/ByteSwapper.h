#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

// Byte-order reversal of 2-, 4- and 8-byte values.
class COREKIT_API UByteSwapper
{
public:
    static LONG SwapData(LONG v);
    static ULONG SwapData(ULONG v);
    static SHORT SwapData(SHORT v);
    static USHORT SwapData(USHORT v);

    static void Swap(SHORT& v);
    static void Swap(USHORT& v);
    static void Swap(LONG& v);
    static void Swap(ULONG& v);
    static void Swap(float& v);
    static void Swap(double& v);
};
