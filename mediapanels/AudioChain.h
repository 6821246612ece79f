#pragma once

// The corrections the audio monitors share: each gives the value that a compressor supports after the
// ones before it in the chain (sample rate, channels, bits, bitrate), or the value itself when it already
// does.

#include "graphkit/AudioCompressor.h"

namespace audiochain
{
// Mono and stereo swap.
inline USHORT Channels(const CAudioCompressor& compressor, ULONG rate, USHORT channels)
{
    if (compressor.HasSetting(rate, channels))
        return channels;
    return channels == 1 ? 2 : 1;
}

// The first of 16, 8, 0, 1, 2, 4 supported with the rate and channels, else 0.
inline USHORT Bits(const CAudioCompressor& compressor, ULONG rate, USHORT channels, USHORT bits)
{
    if (compressor.HasSetting(rate, channels, bits))
        return bits;
    for (USHORT candidate : {16, 8, 0, 1, 2, 4})
        if (compressor.HasSetting(rate, channels, candidate))
            return candidate;
    return 0;
}

inline ULONG Bitrate(const CAudioCompressor& compressor, ULONG rate, USHORT channels, USHORT bits,
                     ULONG bitrate)
{
    if (compressor.HasSetting(rate, channels, bits, bitrate))
        return bitrate;
    return compressor.GetClosestBirate(rate, channels, bits, bitrate);
}
} // namespace audiochain
