#pragma once

#include "corekit/Export.h"
#include "win32/Types.h"

#include <cstdint>

// The instruction sets the colour conversions have row kernels for, narrowest first.
enum EInstructionSet
{
    InstructionSetBase,   // x86-64's own SSE2, or plain code elsewhere
    InstructionSetAvx2,   // AVX2
    InstructionSetAvx512, // AVX-512 F, BW, VL and VBMI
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
    // Pairs of 4-byte pixels (blue, green, red in bytes 0, 1, 2) into packed 4:2:2 groups with Y at byte
    // y and y + 2, U at byte u and V at byte v, the chroma from the pair's first pixel.
    static void (*sBgrxToPacked422)(const unsigned char* pixels, unsigned char* out, LONG pairs, int y, int u,
                                    int v);
    // Bytes picked from a row: block b of GetPickBlock () bytes is source[bases[b] + indices[k]] for its k;
    // every index below the block size. Sets without it have a block size of 0.
    static LONG GetPickBlock() { return sPickBlock; }
    static void (*sPickBytes)(const unsigned char* source, const LONG* bases, const unsigned char* indices,
                              LONG blocks, unsigned char* out);

    // Bytes gathered from three rows in blocks of 64: byte k of block b comes from the source whose mask
    // masks[3 b + s] has bit k, at sources[s] + bases[3 b + s] + indices[64 b + k], every index below 128.
    // Null in sets without it.
    static void (*sPickPlanes)(const unsigned char* const* sources, const LONG* bases, const uint64_t* masks,
                               const unsigned char* indices, LONG blocks, unsigned char* out);

private:
    static EInstructionSet sSelected;
    static LONG sPickBlock;
};
