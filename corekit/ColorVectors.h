#pragma once

// The YUV to RGB formulas on vector lanes, for the scalers' own sources only. Each channel is
// floor ((149 (Y - 16) + chroma terms) / 128) clamped to 0..255, in 16-bit lanes: half the sum is
// 74 Y + Y / 2 plus the chroma terms halved (all even); biased by 277 x 64 it lies in 0..65535, and a
// shift by 6 then gives the channel plus 277, exactly, for every Y, U and V.

#if defined(__SSE2__)
#include <emmintrin.h>

// The channel of eight lanes: the shift, then the clamp as a saturating subtraction and a minimum.
inline __m128i Channel16(__m128i halfSum)
{
    return _mm_min_epi16(_mm_subs_epu16(_mm_srli_epi16(halfSum, 6), _mm_set1_epi16(277)),
                         _mm_set1_epi16(255));
}

// Red, green and blue of eight lanes of Y, U and V, as the formulas give them.
inline void Rgb8(__m128i y, __m128i u, __m128i v, __m128i& r, __m128i& g, __m128i& b)
{
    const __m128i y2 = _mm_add_epi16(_mm_mullo_epi16(y, _mm_set1_epi16(74)), _mm_srli_epi16(y, 1));
    r = Channel16(
        _mm_add_epi16(y2, _mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(102)), _mm_set1_epi16(3480))));
    g = Channel16(_mm_sub_epi16(
        _mm_add_epi16(y2, _mm_set1_epi16(26392)),
        _mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(52)), _mm_mullo_epi16(u, _mm_set1_epi16(25)))));
    b = Channel16(
        _mm_add_epi16(y2, _mm_add_epi16(_mm_mullo_epi16(u, _mm_set1_epi16(129)), _mm_set1_epi16(24))));
}

// Byte K (0 or 1) of each 16-bit lane.
template <int K>
inline __m128i LaneByte(__m128i x)
{
    return K ? _mm_srli_epi16(x, 8) : _mm_and_si128(x, _mm_set1_epi16(0xFF));
}
#endif
