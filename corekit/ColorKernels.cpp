#include "corekit/ColorKernels.h"

#include "corekit/ColorVectors.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Pixel words are stored little-endian, as the hosts we build for keep them.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

namespace
{
// ---------------------------------------------------------------------------------------------------
// RGB to YUV: the formulas in 16-bit lanes. For components of 0 ... 255 each sum with its bias lies
// within 0 ... 65535 and every result within 16 ... 240, so wrapping arithmetic and no clamp give the
// table formulas' bytes. Written plainly for the compiler to vectorise at each instruction set.

[[gnu::always_inline]] inline void BgrxToYRows(const uint32_t* __restrict pixels, unsigned char* __restrict y,
                                               LONG count)
{
    for (LONG j = 0; j < count; j++)
    {
        const uint32_t p = pixels[j];
        const uint16_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
        y[j] = static_cast<unsigned char>(static_cast<uint16_t>(66 * r + 129 * g + 25 * b + 4096) >> 8);
    }
}

[[gnu::always_inline]] inline void BgrxToCbCrRows(const uint32_t* __restrict pixels,
                                                  unsigned char* __restrict cb, unsigned char* __restrict cr,
                                                  LONG count)
{
    for (LONG j = 0; j < count; j++)
    {
        const uint32_t p = pixels[j];
        const uint16_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
        cb[j] = static_cast<unsigned char>(static_cast<uint16_t>(112 * b - 38 * r - 74 * g + 32768) >> 8);
        cr[j] = static_cast<unsigned char>(static_cast<uint16_t>(112 * r - 94 * g - 18 * b + 32768) >> 8);
    }
}

// Y of each pixel of a pair, U and V of its first, into the group's bytes.
template <int YO, int UO, int VO>
[[gnu::always_inline]] inline void BgrxToPacked422Rows(const unsigned char* __restrict pixels,
                                                       unsigned char* __restrict out, LONG pairs)
{
    for (LONG k = 0; k < pairs; k++)
    {
        uint32_t p0, p1;
        std::memcpy(&p0, pixels + 8 * k, 4);
        std::memcpy(&p1, pixels + 8 * k + 4, 4);
        const uint16_t b0 = p0 & 0xFF, g0 = (p0 >> 8) & 0xFF, r0 = (p0 >> 16) & 0xFF;
        const uint16_t b1 = p1 & 0xFF, g1 = (p1 >> 8) & 0xFF, r1 = (p1 >> 16) & 0xFF;
        const uint32_t y0 = static_cast<uint16_t>(66 * r0 + 129 * g0 + 25 * b0 + 4096) >> 8;
        const uint32_t y1 = static_cast<uint16_t>(66 * r1 + 129 * g1 + 25 * b1 + 4096) >> 8;
        const uint32_t cb = static_cast<uint16_t>(112 * b0 - 38 * r0 - 74 * g0 + 32768) >> 8;
        const uint32_t cr = static_cast<uint16_t>(112 * r0 - 94 * g0 - 18 * b0 + 32768) >> 8;
        const uint32_t group = y0 << (8 * YO) | y1 << (8 * (YO + 2)) | cb << (8 * UO) | cr << (8 * VO);
        std::memcpy(out + 4 * k, &group, 4);
    }
}

// The three byte orders of packed 4:2:2; any other goes the way of YUY2's.
[[gnu::always_inline]] inline void BgrxToPacked422Of(const unsigned char* pixels, unsigned char* out,
                                                     LONG pairs, int y, int u, int v)
{
    if (y == 1 && u == 0 && v == 2)
        BgrxToPacked422Rows<1, 0, 2>(pixels, out, pairs);
    else if (y == 0 && u == 3 && v == 1)
        BgrxToPacked422Rows<0, 3, 1>(pixels, out, pairs);
    else
        BgrxToPacked422Rows<0, 1, 3>(pixels, out, pairs);
}

void BgrxToPacked422Base(const unsigned char* pixels, unsigned char* out, LONG pairs, int y, int u, int v)
{
    BgrxToPacked422Of(pixels, out, pairs, y, u, v);
}

void BgrxToYBase(const uint32_t* pixels, unsigned char* y, LONG count)
{
    BgrxToYRows(pixels, y, count);
}

void BgrxToCbCrBase(const uint32_t* pixels, unsigned char* cb, unsigned char* cr, LONG count)
{
    BgrxToCbCrRows(pixels, cb, cr, count);
}

// ---------------------------------------------------------------------------------------------------
// Packed 4:2:2 to blue, green, red: Y in the low byte of each 16-bit lane, the pair's U and V in the
// low byte of each 32-bit lane, copied to both halves.

LONG PackedToBgrxBase(const unsigned char* yr, const unsigned char* ur, const unsigned char* vr,
                      unsigned char* o, LONG width)
{
    LONG j = 0;
#if defined(__SSE2__)
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    const __m128i lowWordBytes = _mm_set1_epi32(0xFF);
    const __m128i kept = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // A load of 16 bytes from the chroma start, up to 3 bytes into the group, stays inside the row.
    for (; j + 10 <= width; j += 8)
    {
        const __m128i y =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(yr + 2 * j)), lowBytes);
        __m128i u =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ur + 2 * j)), lowWordBytes);
        __m128i v =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(vr + 2 * j)), lowWordBytes);
        u = _mm_or_si128(u, _mm_slli_epi32(u, 16));
        v = _mm_or_si128(v, _mm_slli_epi32(v, 16));
        __m128i r, g, b;
        Rgb8(y, u, v, r, g, b);
        const __m128i bg = _mm_or_si128(b, _mm_slli_epi16(g, 8));
        auto* out = reinterpret_cast<__m128i*>(o + 4 * j);
        _mm_storeu_si128(out,
                         _mm_or_si128(_mm_unpacklo_epi16(bg, r), _mm_and_si128(_mm_loadu_si128(out), kept)));
        _mm_storeu_si128(
            out + 1, _mm_or_si128(_mm_unpackhi_epi16(bg, r), _mm_and_si128(_mm_loadu_si128(out + 1), kept)));
    }
#else
    (void)yr, (void)ur, (void)vr, (void)o, (void)width;
#endif
    return j;
}

#if defined(__x86_64__)
#define COREKIT_AVX2 __attribute__((target("avx2")))
#define COREKIT_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
#define COREKIT_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))

COREKIT_AVX2 inline __m256i Channel16(__m256i halfSum)
{
    return _mm256_min_epi16(_mm256_subs_epu16(_mm256_srli_epi16(halfSum, 6), _mm256_set1_epi16(277)),
                            _mm256_set1_epi16(255));
}

// A constant the compiler cannot see through: it would turn each multiplication into a longer chain
// of shifts and additions.
COREKIT_AVX2 inline __m256i Opaque(__m256i v)
{
    __asm__("" : "+x"(v));
    return v;
}

// Rgb8 of sixteen lanes.
COREKIT_AVX2 inline void Rgb16(__m256i y, __m256i u, __m256i v, __m256i& r, __m256i& g, __m256i& b)
{
    const __m256i y2 =
        _mm256_add_epi16(_mm256_mullo_epi16(y, Opaque(_mm256_set1_epi16(74))), _mm256_srli_epi16(y, 1));
    r = Channel16(_mm256_add_epi16(y2, _mm256_add_epi16(_mm256_mullo_epi16(v, Opaque(_mm256_set1_epi16(102))),
                                                        _mm256_set1_epi16(3480))));
    g = Channel16(_mm256_sub_epi16(_mm256_add_epi16(y2, _mm256_set1_epi16(26392)),
                                   _mm256_add_epi16(_mm256_mullo_epi16(v, Opaque(_mm256_set1_epi16(52))),
                                                    _mm256_mullo_epi16(u, Opaque(_mm256_set1_epi16(25))))));
    b = Channel16(_mm256_add_epi16(
        y2, _mm256_add_epi16(_mm256_mullo_epi16(u, Opaque(_mm256_set1_epi16(129))), _mm256_set1_epi16(24))));
}

COREKIT_AVX2 LONG PackedToBgrxAvx2(const unsigned char* yr, const unsigned char* ur, const unsigned char* vr,
                                   unsigned char* o, LONG width)
{
    LONG j = 0;
    const __m256i lowBytes = _mm256_set1_epi16(0xFF);
    const __m256i lowWordBytes = _mm256_set1_epi32(0xFF);
    const __m256i kept = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; j + 18 <= width; j += 16)
    {
        const __m256i y =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(yr + 2 * j)), lowBytes);
        __m256i u =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ur + 2 * j)), lowWordBytes);
        __m256i v =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(vr + 2 * j)), lowWordBytes);
        u = _mm256_or_si256(u, _mm256_slli_epi32(u, 16));
        v = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
        __m256i r, g, b;
        Rgb16(y, u, v, r, g, b);
        const __m256i bg = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
        // The unpacks work within 128-bit lanes: pixels 0-3 and 8-11, then 4-7 and 12-15.
        const __m256i low = _mm256_unpacklo_epi16(bg, r), high = _mm256_unpackhi_epi16(bg, r);
        auto* out = reinterpret_cast<__m256i*>(o + 4 * j);
        _mm256_storeu_si256(out, _mm256_or_si256(_mm256_permute2x128_si256(low, high, 0x20),
                                                 _mm256_and_si256(_mm256_loadu_si256(out), kept)));
        _mm256_storeu_si256(out + 1, _mm256_or_si256(_mm256_permute2x128_si256(low, high, 0x31),
                                                     _mm256_and_si256(_mm256_loadu_si256(out + 1), kept)));
    }
    return j + PackedToBgrxBase(yr + 2 * j, ur + 2 * j, vr + 2 * j, o + 4 * j, width - j);
}

COREKIT_AVX512 inline __m512i Opaque(__m512i v)
{
    __asm__("" : "+v"(v));
    return v;
}

// Pixels j to j + 31 of a packed 4:2:2 row from its groups' start: Y in byte YByte of each 16-bit lane,
// the pair's U and V in the other bytes of its two lanes, V first when VFirst. The formulas in signed
// 16-bit lanes: with the chroma centred each half sum fits, but blue's, which may pass 32767 only where
// the channel is 255 anyway, so that addition saturates; the shift by 6 then gives the channel, and the
// packing clamps it.
template <int YByte, bool VFirst>
COREKIT_AVX512 inline void PackedToBgrx32(const unsigned char* row, unsigned char* o, LONG j)
{
    const __m512i raw = _mm512_loadu_si512(row + 2 * j);
    const __m512i lowBytes = _mm512_set1_epi16(0xFF);
    // Y x 256 by 74.5 x 256, the high half: floor (149 Y / 2).
    const __m512i y256 = YByte ? _mm512_and_si512(raw, _mm512_set1_epi16(static_cast<short>(0xFF00)))
                               : _mm512_slli_epi16(raw, 8);
    const __m512i y2 = _mm512_mulhi_epu16(y256, Opaque(_mm512_set1_epi16(19072)));
    // Lane 2 k holds the pair's first chroma sample, lane 2 k + 1 its second.
    const __m512i c = YByte ? _mm512_and_si512(raw, lowBytes) : _mm512_srli_epi16(raw, 8);
    const int uFactor = VFirst ? 102 : 129, vFactor = VFirst ? 129 : 102;
    // Blue's term 129 (U - 128) and red's 102 (V - 128) in their samples' lanes, each less the 1192 of
    // 149 x 16 / 2; then copied to both lanes of the pair.
    const __m512i rb = _mm512_add_epi16(
        _mm512_mullo_epi16(c, Opaque(_mm512_set1_epi32(vFactor << 16 | uFactor))),
        _mm512_set1_epi32(static_cast<int>(static_cast<uint32_t>(-128 * vFactor - 1192) << 16 |
                                           static_cast<uint16_t>(-128 * uFactor - 1192))));
    // Byte selections, each from its own 32-bit lane: the first 16-bit lane twice, the second twice, and
    // the two swapped.
    const __m512i firstLane = _mm512_set4_epi32(0x0D0C0D0C, 0x09080908, 0x05040504, 0x01000100);
    const __m512i secondLane = _mm512_set4_epi32(0x0F0E0F0E, 0x0B0A0B0A, 0x07060706, 0x03020302);
    const __m512i swapped = _mm512_set4_epi32(0x0D0C0F0E, 0x09080B0A, 0x05040706, 0x01000302);
    const __m512i blue = _mm512_shuffle_epi8(rb, VFirst ? secondLane : firstLane);
    const __m512i red = _mm512_shuffle_epi8(rb, VFirst ? firstLane : secondLane);
    // Green's -25 (U - 128) - 52 (V - 128) - 1192: the two lanes' products summed into both.
    const int uGreen = VFirst ? -52 : -25, vGreen = VFirst ? -25 : -52;
    const __m512i gProducts =
        _mm512_mullo_epi16(c, Opaque(_mm512_set1_epi32(vGreen << 16 | static_cast<uint16_t>(uGreen))));
    const __m512i green =
        _mm512_add_epi16(_mm512_add_epi16(gProducts, _mm512_shuffle_epi8(gProducts, swapped)),
                         _mm512_set1_epi16(static_cast<short>(128 * 25 + 128 * 52 - 1192)));
    const __m512i r = _mm512_srai_epi16(_mm512_add_epi16(y2, red), 6);
    const __m512i g = _mm512_srai_epi16(_mm512_add_epi16(y2, green), 6);
    const __m512i b = _mm512_srai_epi16(_mm512_adds_epi16(y2, blue), 6);
    // Per 128-bit lane: blue and green bytes interleaved, then red doubled as the pixels' upper words.
    const __m512i bgBytes = _mm512_packus_epi16(b, g);
    const __m512i bg =
        _mm512_shuffle_epi8(bgBytes, _mm512_set4_epi32(0x0F070E06, 0x0D050C04, 0x0B030A02, 0x09010800));
    const __m512i rBytes = _mm512_packus_epi16(r, r);
    const __m512i rr = _mm512_unpacklo_epi8(rBytes, rBytes);
    const __m512i low = _mm512_unpacklo_epi16(bg, rr), high = _mm512_unpackhi_epi16(bg, rr);
    // The unpacks work within 128-bit lanes; these put the pixels of lane k's halves back in order.
    const __m512i first = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0);
    const __m512i second = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
    // Bytes 0, 1 and 2 of every pixel: the fourth is never written.
    const __mmask64 colour = 0x7777777777777777ull;
    _mm512_mask_storeu_epi8(o + 4 * j, colour, _mm512_permutex2var_epi64(low, first, high));
    _mm512_mask_storeu_epi8(o + 4 * j + 64, colour, _mm512_permutex2var_epi64(low, second, high));
}

template <int YByte, bool VFirst>
COREKIT_AVX512 LONG PackedToBgrx512(const unsigned char* row, unsigned char* o, LONG width)
{
    // 64-byte loads stay inside the row while j + 34 <= width, leaving the last group to the caller.
    LONG j = 0;
    for (; j + 34 <= width; j += 32)
        PackedToBgrx32<YByte, VFirst>(row, o, j);
    // The rest but the last pair in one more step from as far on as the loads may start: the pixels it
    // writes again get the same bytes.
    if (j > 0 && j < width - 2)
    {
        j = (width - 34) & ~1;
        PackedToBgrx32<YByte, VFirst>(row, o, j);
        j += 32;
    }
    return j;
}

COREKIT_AVX512 LONG PackedToBgrxAvx512(const unsigned char* yr, const unsigned char* ur,
                                       const unsigned char* vr, unsigned char* o, LONG width)
{
    // The group starts at the first of its samples; Y first (YUY2, YVYU) or second (UYVY).
    const unsigned char* row = std::min(yr, ur);
    LONG j;
    if (yr != row)
        j = vr < ur ? PackedToBgrx512<1, true>(row, o, width) : PackedToBgrx512<1, false>(row, o, width);
    else
        j = vr < ur ? PackedToBgrx512<0, true>(row, o, width) : PackedToBgrx512<0, false>(row, o, width);
    return j + PackedToBgrxAvx2(yr + 2 * j, ur + 2 * j, vr + 2 * j, o + 4 * j, width - j);
}

COREKIT_AVX2 void BgrxToYAvx2(const uint32_t* pixels, unsigned char* y, LONG count)
{
    BgrxToYRows(pixels, y, count);
}

COREKIT_AVX2 void BgrxToCbCrAvx2(const uint32_t* pixels, unsigned char* cb, unsigned char* cr, LONG count)
{
    BgrxToCbCrRows(pixels, cb, cr, count);
}

COREKIT_AVX512 void BgrxToYAvx512(const uint32_t* pixels, unsigned char* y, LONG count)
{
    BgrxToYRows(pixels, y, count);
}

COREKIT_AVX512 void BgrxToCbCrAvx512(const uint32_t* pixels, unsigned char* cb, unsigned char* cr, LONG count)
{
    BgrxToCbCrRows(pixels, cb, cr, count);
}
COREKIT_AVX2 void BgrxToPacked422Avx2(const unsigned char* pixels, unsigned char* out, LONG pairs, int y,
                                      int u, int v)
{
    BgrxToPacked422Of(pixels, out, pairs, y, u, v);
}

COREKIT_AVX512 void BgrxToPacked422Avx512(const unsigned char* pixels, unsigned char* out, LONG pairs, int y,
                                          int u, int v)
{
    BgrxToPacked422Of(pixels, out, pairs, y, u, v);
}

COREKIT_AVX2 void PickBytesAvx2(const unsigned char* source, const LONG* bases, const unsigned char* indices,
                                LONG blocks, unsigned char* out)
{
    for (LONG b = 0; b < blocks; b++)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + bases[b]));
        const __m128i picks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + 16 * b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * b), _mm_shuffle_epi8(bytes, picks));
    }
}

COREKIT_AVX512_VBMI void PickBytesAvx512(const unsigned char* source, const LONG* bases,
                                         const unsigned char* indices, LONG blocks, unsigned char* out)
{
    for (LONG b = 0; b < blocks; b++)
    {
        const __m512i bytes = _mm512_loadu_si512(source + bases[b]);
        const __m512i picks = _mm512_loadu_si512(indices + 64 * b);
        _mm512_storeu_si512(out + 64 * b, _mm512_maskz_permutexvar_epi8(~0ull, picks, bytes));
    }
}

COREKIT_AVX512_VBMI void PickPlanesAvx512(const unsigned char* const* sources, const LONG* bases,
                                          const uint64_t* masks, const unsigned char* indices, LONG blocks,
                                          unsigned char* out)
{
    for (LONG b = 0; b < blocks; b++)
    {
        const __m512i picks = _mm512_loadu_si512(indices + 64 * b);
        __m512i bytes = _mm512_setzero_si512();
        for (int s = 0; s < 3; s++)
        {
            const unsigned char* window = sources[s] + bases[3 * b + s];
            bytes = _mm512_or_si512(bytes, _mm512_maskz_permutex2var_epi8(masks[3 * b + s],
                                                                          _mm512_loadu_si512(window), picks,
                                                                          _mm512_loadu_si512(window + 64)));
        }
        _mm512_storeu_si512(out + 64 * b, bytes);
    }
}
#endif
} // namespace

// The base set until Initialize runs, so that a conversion before it still converts.
LONG(*UColorKernels::sPackedToBgrx)
(const unsigned char*, const unsigned char*, const unsigned char*, unsigned char*, LONG) = PackedToBgrxBase;
void (*UColorKernels::sBgrxToY)(const uint32_t*, unsigned char*, LONG) = BgrxToYBase;
void (*UColorKernels::sBgrxToCbCr)(const uint32_t*, unsigned char*, unsigned char*, LONG) = BgrxToCbCrBase;
void (*UColorKernels::sBgrxToPacked422)(const unsigned char*, unsigned char*, LONG, int, int,
                                        int) = BgrxToPacked422Base;
void (*UColorKernels::sPickBytes)(const unsigned char*, const LONG*, const unsigned char*, LONG,
                                  unsigned char*) = nullptr;
LONG UColorKernels::sPickBlock = 0;
void (*UColorKernels::sPickPlanes)(const unsigned char* const*, const LONG*, const uint64_t*,
                                   const unsigned char*, LONG, unsigned char*) = nullptr;
EInstructionSet UColorKernels::sSelected = InstructionSetBase;

void UColorKernels::Initialize()
{
    Select(GetSupported());
}

EInstructionSet UColorKernels::GetSupported()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi"))
        return InstructionSetAvx512;
    if (__builtin_cpu_supports("avx2"))
        return InstructionSetAvx2;
#endif
    return InstructionSetBase;
}

bool UColorKernels::Select(EInstructionSet set)
{
    if (set > GetSupported())
        return false;
    switch (set)
    {
#if defined(__x86_64__)
        case InstructionSetAvx512:
            sPackedToBgrx = PackedToBgrxAvx512;
            sBgrxToY = BgrxToYAvx512;
            sBgrxToCbCr = BgrxToCbCrAvx512;
            sBgrxToPacked422 = BgrxToPacked422Avx512;
            sPickBytes = PickBytesAvx512;
            sPickBlock = 64;
            sPickPlanes = PickPlanesAvx512;
            break;
        case InstructionSetAvx2:
            sPackedToBgrx = PackedToBgrxAvx2;
            sBgrxToY = BgrxToYAvx2;
            sBgrxToCbCr = BgrxToCbCrAvx2;
            sBgrxToPacked422 = BgrxToPacked422Avx2;
            sPickBytes = PickBytesAvx2;
            sPickBlock = 16;
            sPickPlanes = nullptr;
            break;
#endif
        default:
            sPackedToBgrx = PackedToBgrxBase;
            sBgrxToY = BgrxToYBase;
            sBgrxToCbCr = BgrxToCbCrBase;
            sBgrxToPacked422 = BgrxToPacked422Base;
            sPickBytes = nullptr;
            sPickBlock = 0;
            sPickPlanes = nullptr;
            break;
    }
    sSelected = set;
    return true;
}
