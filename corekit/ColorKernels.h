#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

#include <cstdint>

// The instruction sets the colour conversions have row kernels for, narrowest first.
enum EInstructionSet
{
    InstructionSetBase,   // x86-64's own SSE2, or plain code elsewhere
    InstructionSetAvx2,   // AVX2
    InstructionSetAvx512, // AVX-512 F, BW and VL
};

// The row kernels of the scalers' hot loops, one set per instruction set, chosen once when corekit
// starts: the widest the processor runs. Every set gives the same bytes as UColorSpace's formulas.
class COREKIT_API UColorKernels
{
public:
    // Selects the widest set the processor runs.
    static void Initialize();
    static EInstructionSet GetSupported();
    static EInstructionSet GetSelected() { return sSelected; }
    // Switches to another set (tests compare them); false, and nothing changed, when the processor
    // lacks it.
    static bool Select(EInstructionSet set);

    // A packed 4:2:2 row (Y of pixel j at y[2 j], U and V of pair k at u[4 k] and v[4 k]) into blue,
    // green and red of 4-byte pixels whose fourth byte stays. Converts from the start while no load
    // reaches past the row's last group, which stays whole; returns the pixels written, an even number.
    static LONG (*sPackedToBgrx)(const unsigned char* y, const unsigned char* u, const unsigned char* v,
                                 unsigned char* out, LONG width);
    // RGBtoY of count pixel words (blue, green, red in bytes 0, 1, 2; byte 3 ignored).
    static void (*sBgrxToY)(const uint32_t* pixels, unsigned char* y, LONG count);
    // RGBtoCb and RGBtoCr of count pixel words.
    static void (*sBgrxToCbCr)(const uint32_t* pixels, unsigned char* cb, unsigned char* cr, LONG count);

private:
    static EInstructionSet sSelected;
};
