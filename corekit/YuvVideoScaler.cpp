/*
 * Scales a YUV picture by taking one input sample per output sample through precomputed offset
 * maps, without blending, and writes YUV or RGB. Initialisation fixes the byte positions, decides
 * whether chroma comes from the input or from a grey value, and builds column and row maps per
 * plane; drawing reads these results, so they must exist first and match the current formats and
 * sizes. Drawing tries specialised forms before the general loops, and a form that does not suit
 * the maps declines before it writes output. Scratch buffers are members, so one object cannot
 * draw on two threads at once.
 */
#include "corekit/YuvVideoScaler.h"

#include "corekit/ColorKernels.h"
#include "corekit/ColorSpace.h"
#include "corekit/ColorVectors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Pixel words are stored little-endian, as the hosts we build for keep them.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

namespace
{
// True for a luminance input and also for an input whose chroma has no columns or no rows. In both
// cases there is no U or V sample to read, and the grey values stand in for them.
bool ChromaFromGrey(const CVideoProcessor& p)
{
    return p.GetInputColor() == ColorLuminance || p.GetInputUWidth() == 0 || p.GetInputUHeight() == 0;
}

// Maps of the three input planes onto output planes of the given sizes.
void BuildInputPlaneMaps(const CVideoProcessor& p, bool chromaGrey, SPlaneMaps& y, SPlaneMaps& u,
                         SPlaneMaps& v, unsigned short yWidth, unsigned short yHeight, unsigned short cWidth,
                         unsigned short cHeight, bool columns)
{
    // Grey chroma is read from a single byte, where any offset but 0 would be out of bounds, hence
    // the gap of 0. Otherwise a column step is the distance between two chroma samples and a row
    // step is the chroma line size. V uses the gap of U.
    const short cGap = chromaGrey ? 0 : (columns ? p.GetInputUBytePerPixel() : p.GetInputULineSize());
    // One call fills one direction: the x maps from the widths, or the y maps from the heights.
    // The sizes of the other direction are then ignored, so callers can pass the same arguments
    // both times.
    if (columns)
    {
        CVideoScaler::BuildMap(y.x, p.GetInputYWidth(), yWidth, p.GetInputYBytePerPixel());
        CVideoScaler::BuildMap(u.x, p.GetInputUWidth(), cWidth, cGap);
        CVideoScaler::BuildMap(v.x, p.GetInputVWidth(), cWidth, cGap);
    }
    else
    {
        CVideoScaler::BuildMap(y.y, p.GetInputYHeight(), yHeight, p.GetInputYLineSize());
        CVideoScaler::BuildMap(u.y, p.GetInputUHeight(), cHeight, cGap);
        CVideoScaler::BuildMap(v.y, p.GetInputVHeight(), cHeight, cGap);
    }
}

// Address of the first sample of each plane inside the input rectangle. Map offsets are added to
// these, a row offset first and a column offset after it. The pointers are borrowed and own
// nothing.
struct SPlaneStarts
{
    const unsigned char* y;
    const unsigned char* u;
    const unsigned char* v;
};

// Adds the byte position inside the pixel to each plane's start, so that the maps can stay free of
// it. With chromaGrey, U and V point at the caller's grey bytes, which must outlive the result;
// without it, greyU and greyV are not used and may be null.
SPlaneStarts InputStarts(const CVideoProcessor& p, bool chromaGrey, unsigned char yOff, unsigned char uOff,
                         unsigned char vOff, const unsigned char* greyU, const unsigned char* greyV)
{
    SPlaneStarts s;
    s.y = p.GetInputYDataStart() + yOff;
    s.u = chromaGrey ? greyU : p.GetInputUDataStart() + uOff;
    s.v = chromaGrey ? greyV : p.GetInputVDataStart() + vOff;
    return s;
}
} // namespace

namespace
{
// Packed 4:2:2 output with the byte positions fixed at compile time. All four bytes of a pair are
// written, so each pair is one store.
template <int YO, int UO, int VO, bool Grey>
void Rows422(const SPlaneStarts& in, const LONG* __restrict yx, const LONG* yy, const LONG* __restrict ux,
             const LONG* uy, const LONG* __restrict vx, const LONG* vy, unsigned char* outY, LONG yLine,
             LONG w, LONG h, unsigned char greyU, unsigned char greyV)
{
    // Output goes out in whole pairs of 4 bytes: a width of 6 gives 3 pairs and 12 bytes a row.
    const LONG pairs = w / 2;
    for (LONG i = 0; i < h; i++)
    {
        const unsigned char* __restrict yr = in.y + yy[i];
        const unsigned char* __restrict ur = in.u + uy[i];
        const unsigned char* __restrict vr = in.v + vy[i];
        unsigned char* __restrict o = outY + static_cast<ptrdiff_t>(i) * yLine;
        // All three row offsets have to repeat, because luma and chroma rows are mapped separately
        // and one can advance while another stays. Row 0 has no row above it to copy.
        if (i > 0 && yy[i] == yy[i - 1] && uy[i] == uy[i - 1] && vy[i] == vy[i - 1])
        {
            // The same input rows as the row above: the same bytes.
            std::memcpy(o, o - yLine, static_cast<size_t>(pairs) * 4);
            continue;
        }
        for (LONG j = 0; j < pairs; j++, o += 4)
        {
            const uint32_t u = Grey ? greyU : ur[ux[j]];
            const uint32_t v = Grey ? greyV : vr[vx[j]];
            // A byte at position n is shifted by 8 * n, which relies on the little-endian store.
            // With YO 0, UO 1 and VO 3 the first Y lands in bits 0 to 7, U in 8 to 15, the second
            // Y in 16 to 23 and V in 24 to 31. The samples are widened to unsigned before the
            // shift, as a shift by 24 could overflow an int.
            const uint32_t pair = static_cast<uint32_t>(yr[yx[2 * j]]) << (8 * YO) |
                                  static_cast<uint32_t>(yr[yx[2 * j + 1]]) << (8 * (YO + 2)) | u << (8 * UO) |
                                  v << (8 * VO);
            std::memcpy(o, &pair, 4);
        }
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// CYuvVideoScaler

void CYuvVideoScaler::InitializeInputOffset()
{
    GetYuvOffsets(mInputColor, mInputYOffset, mInputUOffset, mInputVOffset);
}

void CYuvVideoScaler::InitializeOutputOffset()
{
    GetYuvOffsets(mOutputColor, mOutputYOffset, mOutputUOffset, mOutputVOffset);
}

void CYuvVideoScaler::InitializeTempData()
{
    // Both map builders read this flag, so it has to be set before they run.
    mChromaGrey = ChromaFromGrey(*this);
}

void CYuvVideoScaler::InitializeXMaps()
{
    // The chroma maps have the size of the output's chroma planes, one entry per chroma sample
    // rather than per pixel. The row loops index them accordingly, by pair in 4:2:2 and by pixel
    // in 4:4:4.
    BuildInputPlaneMaps(*this, mChromaGrey, mYPlane, mUPlane, mVPlane, GetOutputYWidth(), GetOutputYHeight(),
                        GetOutputUWidth(), GetOutputUHeight(), true);
}

void CYuvVideoScaler::InitializeYMaps()
{
    BuildInputPlaneMaps(*this, mChromaGrey, mYPlane, mUPlane, mVPlane, GetOutputYWidth(), GetOutputYHeight(),
                        GetOutputUWidth(), GetOutputUHeight(), false);
}

bool CYuvVideoScaler::CanCopyRows() const
{
    // Equal format and equal width mean that a row's bytes go out unchanged. The heights may
    // differ, because CopyRows still selects its rows through the map.
    if (mInputColor != mOutputColor || mInputWidth != mOutputWidth)
    {
        return false;
    }
    // Just the packed formats qualify: there one run of bytes carries Y, U and V together. A
    // planar picture would need a copy per plane.
    switch (mInputColor)
    {
        case ColorAyuv:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            return true;
        default:
            return false;
    }
}

void CYuvVideoScaler::CopyRows()
{
    const LONG* yMap = mYPlane.y.GetMap();
    if (!yMap)
    {
        return;
    }
    // The start is taken without the Y byte offset, since whole pixels are copied and not single Y
    // samples.
    const unsigned char* in = GetInputYDataStart();
    unsigned char* out = GetOutputYDataStart();
    const LONG line = GetOutputYLineSize();
    const size_t bytes = static_cast<size_t>(UColorSpace::GetLineSize(mInputColor, mInputWidth));
    for (LONG i = 0; i < mOutputHeight; i++)
    {
        // The Y row map serves for the chroma as well, which lies in the same bytes. When the
        // picture grows in height, neighbouring entries repeat and the same input row is copied
        // again.
        std::memcpy(out + static_cast<ptrdiff_t>(i) * line, in + yMap[i], bytes);
    }
}

namespace
{
// The six raw map pointers, borrowed from the plane maps. They stay valid as long as the maps are
// not rebuilt.
struct SPickMaps
{
    const LONG *yx, *yy, *ux, *uy, *vx, *vy;
};

SPickMaps PickMapsOf(const SPlaneMaps& y, const SPlaneMaps& u, const SPlaneMaps& v)
{
    return {y.x.GetMap(), y.y.GetMap(), u.x.GetMap(), u.y.GetMap(), v.x.GetMap(), v.y.GetMap()};
}
} // namespace

// Packed input to packed 4:2:2 output through a kernel that loads one block of input bytes and
// rearranges it into one block of output. First it works out, per output byte, which input byte it
// takes, then where each block must load. These plans hold for a whole frame, because the columns
// are the same in every row. Each refusal comes before the first output write, so the caller can
// still draw the frame another way.
bool CYuvVideoScaler::PickRows()
{
    const LONG block = UColorKernels::GetPickBlock();
    const LONG w = mOutputWidth, h = mOutputHeight, pairs = w / 2, bytes = 4 * pairs;
    switch (mInputColor)
    {
        case ColorAyuv:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            break;
        default:
            return false;
    }
    // A block size of 0 means there is no kernel to use. Grey chroma does not lie in the input
    // row, and a row shorter than one block would leave the kernel nothing to do.
    if (block == 0 || mChromaGrey || bytes < block)
    {
        return false;
    }
    const SPickMaps m = PickMapsOf(mYPlane, mUPlane, mVPlane);
    if (!m.yx || !m.yy || !m.ux || !m.uy || !m.vx || !m.vy)
    {
        return false;
    }
    const LONG *yx = m.yx, *yy = m.yy, *ux = m.ux, *uy = m.uy, *vx = m.vx, *vy = m.vy;
    // One row of the input serves all three samples of an output row.
    for (LONG i = 0; i < h; i++)
    {
        // The kernel gets a single row pointer, so a row whose chroma comes from a different input
        // line than its Y cannot be served.
        if (uy[i] != yy[i] || vy[i] != yy[i])
        {
            return false;
        }
    }
    const SPlaneStarts in =
        InputStarts(*this, false, mInputYOffset, mInputUOffset, mInputVOffset, nullptr, nullptr);
    // Offsets from the row's Y start; the row's bytes run from `first` to `end`.
    const LONG uAt = static_cast<LONG>(in.u - in.y), vAt = static_cast<LONG>(in.v - in.y);
    // Offsets are counted from the first Y sample, which may sit inside the pixel, so the row can
    // begin at a negative offset. For UYVY with Y at byte 1, first is -1, and a 16-byte row ends
    // at 15.
    const LONG first = -static_cast<LONG>(mInputYOffset);
    const LONG end = first + UColorSpace::GetLineSize(mInputColor, mInputWidth);
    mPickOffsets.resize(static_cast<size_t>(bytes));
    // The Y positions, 2 apart, and the U and V positions together cover the 4 bytes of a pair. So
    // each entry is set afresh and leftovers of an earlier frame in the resized buffer do no harm.
    for (LONG j = 0; j < pairs; j++)
    {
        LONG* o = &mPickOffsets[static_cast<size_t>(4 * j)];
        o[mOutputYOffset] = yx[2 * j];
        o[mOutputYOffset + 2] = yx[2 * j + 1];
        o[mOutputUOffset] = uAt + ux[j];
        o[mOutputVOffset] = vAt + vx[j];
    }
    const LONG blocks = bytes / block;
    mPickBases.resize(static_cast<size_t>(blocks));
    mPickIndices.resize(static_cast<size_t>(blocks * block));
    for (LONG b = 0; b < blocks; b++)
    {
        const LONG* o = &mPickOffsets[static_cast<size_t>(b * block)];
        const LONG low = *std::min_element(o, o + block), high = *std::max_element(o, o + block);
        // The block's load starts at its lowest byte, or earlier where it would pass the row's end.
        const LONG base = std::min(low, end - block);
        // The first test catches an input row shorter than a block, the second samples spread
        // wider than one load, as when shrinking strongly. With block 16 and end 64, samples from
        // 56 to 63 load from 48 rather than 56; the highest index is then 15 and still fits.
        if (base < first || high - base >= block)
        {
            return false;
        }
        mPickBases[static_cast<size_t>(b)] = base;
        for (LONG k = 0; k < block; k++)
        {
            // Position of the sample inside the loaded block. The test above keeps it from 0 to
            // block - 1.
            mPickIndices[static_cast<size_t>(b * block + k)] = static_cast<unsigned char>(o[k] - base);
        }
    }
    unsigned char* outY = GetOutputYDataStart();
    const LONG yLine = GetOutputYLineSize();
    for (LONG i = 0; i < h; i++)
    {
        unsigned char* o = outY + static_cast<ptrdiff_t>(i) * yLine;
        // Comparing the Y row is enough here, since the loop above has shown the U and V rows to
        // be equal to it.
        if (i > 0 && yy[i] == yy[i - 1])
        {
            std::memcpy(o, o - yLine, static_cast<size_t>(bytes));
            continue;
        }
        const unsigned char* row = in.y + yy[i];
        UColorKernels::sPickBytes(row, mPickBases.data(), mPickIndices.data(), blocks, o);
        // Bytes behind the last whole block are picked one at a time from the same offsets. With
        // 40 bytes and a block of 16, the kernel writes 32 and this loop the last 8.
        for (LONG k = blocks * block; k < bytes; k++)
        {
            o[k] = row[mPickOffsets[static_cast<size_t>(k)]];
        }
    }
    return true;
}

// The counterpart of PickRows for planar 4:2:0 input: each block of 64 output bytes is gathered
// from three windows of 128 bytes, one per plane. For each window it prepares a load position, a
// mask of the output bytes that plane supplies, and the index of each byte in the window. It too
// refuses before it has written any output.
bool CYuvVideoScaler::PickPlanes()
{
    const LONG w = mOutputWidth, h = mOutputHeight, pairs = w / 2, bytes = 4 * pairs, blocks = bytes / 64;
    // 64 output bytes are 32 pixels, so a narrower output has no whole block and is declined here.
    // The kernel pointer can be null and must be tested before use.
    if (!UColorKernels::sPickPlanes || mChromaGrey || blocks == 0 ||
        (mInputColor != ColorIyuv && mInputColor != ColorYv12))
    {
        return false;
    }
    const SPickMaps m = PickMapsOf(mYPlane, mUPlane, mVPlane);
    if (!m.yx || !m.yy || !m.ux || !m.uy || !m.vx || !m.vy)
    {
        return false;
    }
    const LONG *yx = m.yx, *yy = m.yy, *ux = m.ux, *uy = m.uy, *vx = m.vx, *vy = m.vy;
    // Per output byte its plane and its offset in that plane's row.
    mPickOffsets.resize(static_cast<size_t>(bytes));
    std::vector<unsigned char>& planes = mPickPlanes;
    // Every byte is first marked as plane 0, Y, and the loop then marks just the U and V bytes.
    // The buffer is refilled on each call because the output byte order may have changed since the
    // last one.
    planes.assign(static_cast<size_t>(bytes), 0);
    for (LONG j = 0; j < pairs; j++)
    {
        const size_t at = static_cast<size_t>(4 * j);
        mPickOffsets[at + mOutputYOffset] = yx[2 * j];
        mPickOffsets[at + mOutputYOffset + 2] = yx[2 * j + 1];
        mPickOffsets[at + mOutputUOffset] = ux[j];
        mPickOffsets[at + mOutputVOffset] = vx[j];
        planes[at + mOutputUOffset] = 1;
        planes[at + mOutputVOffset] = 2;
    }
    // Row lengths in bytes, at one byte per sample. They keep the windows from reading past the
    // end of a plane's row.
    const LONG rowBytes[3] = {mInputWidth, GetInputUWidth(), GetInputVWidth()};
    mPickBases.resize(static_cast<size_t>(3 * blocks));
    // The masks are built by setting single bits, so they have to start from zero on each call.
    mPickMasks.assign(static_cast<size_t>(3 * blocks), 0);
    std::vector<unsigned char>& indices = mPickIndices;
    indices.resize(static_cast<size_t>(bytes));
    for (LONG b = 0; b < blocks; b++)
    {
        for (int s = 0; s < 3; s++)
        {
            // A high below low marks the range as still empty, so the first sample found sets both
            // ends.
            LONG low = 0, high = -1;
            for (LONG k = 64 * b; k < 64 * b + 64; k++)
            {
                if (planes[static_cast<size_t>(k)] != s)
                    continue;
                const LONG o = mPickOffsets[static_cast<size_t>(k)];
                low = high < low ? o : std::min(low, o);
                high = std::max(high, o);
            }
            // A 128-byte window from the lowest byte, or earlier where it would pass the row's end. Every
            // block holds bytes of all three planes.
            const LONG base = std::min(low, rowBytes[s] - 128);
            // A plane row under 128 bytes gives a negative base and is declined. The last test
            // limits the shrinking: a block holds 32 Y samples, which span 124 bytes at a step of
            // 4 and fit, but 155 at a step of 5 and do not.
            if (high < low || base < 0 || high - base >= 128)
            {
                return false;
            }
            mPickBases[static_cast<size_t>(3 * b + s)] = base;
            for (LONG k = 64 * b; k < 64 * b + 64; k++)
            {
                if (planes[static_cast<size_t>(k)] != s)
                    continue;
                // Bit n stands for output byte n of the block. The 1 must be 64 bits wide, as n
                // runs up to 63.
                mPickMasks[static_cast<size_t>(3 * b + s)] |= uint64_t(1) << (k - 64 * b);
                indices[static_cast<size_t>(k)] =
                    static_cast<unsigned char>(mPickOffsets[static_cast<size_t>(k)] - base);
            }
        }
    }
    const SPlaneStarts in =
        InputStarts(*this, false, mInputYOffset, mInputUOffset, mInputVOffset, nullptr, nullptr);
    unsigned char* outY = GetOutputYDataStart();
    const LONG yLine = GetOutputYLineSize();
    for (LONG i = 0; i < h; i++)
    {
        unsigned char* o = outY + static_cast<ptrdiff_t>(i) * yLine;
        // Unlike in PickRows, the three planes have independent row maps here, so all of them must
        // repeat before the row above can be copied.
        if (i > 0 && yy[i] == yy[i - 1] && uy[i] == uy[i - 1] && vy[i] == vy[i - 1])
        {
            std::memcpy(o, o - yLine, static_cast<size_t>(bytes));
            continue;
        }
        const unsigned char* const rows[3] = {in.y + yy[i], in.u + uy[i], in.v + vy[i]};
        UColorKernels::sPickPlanes(rows, mPickBases.data(), mPickMasks.data(), indices.data(), blocks, o);
        // The remaining bytes, fewer than 64, look up their plane and their offset directly.
        for (LONG k = 64 * blocks; k < bytes; k++)
        {
            o[k] = rows[planes[static_cast<size_t>(k)]][mPickOffsets[static_cast<size_t>(k)]];
        }
    }
    return true;
}

void CYuvVideoScaler::ColorScaleSelf()
{
    // The order matters for the result as well as for speed: each form draws the whole rectangle,
    // and the next one may run only if the one before has declined.
    if (CanCopyRows())
    {
        CopyRows();
        return;
    }
    // AYUV is left out because the pick forms place two Y samples 2 bytes apart in a 4-byte pair,
    // whereas a 4:4:4 pixel has one.
    const bool packedOutput =
        mOutputColor == ColorUyvy || mOutputColor == ColorYuy2 || mOutputColor == ColorYvyu;
    if (packedOutput && (PickRows() || PickPlanes()))
    {
        return;
    }
    ScaleRows<false>();
}

void CYuvVideoScaler::GreyScaleScaleSelf()
{
    // Takes Y from the input and writes the fixed grey values as chroma, even where the input has
    // colour.
    ScaleRows<true>();
}

// General form for all the output layouts handled here. Grey is a template argument so that the
// choice is made at compile time and not per pixel. The chroma row maps are used in the 4:2:2,
// 4:2:0 and AYUV cases even when Grey is set, so they must have been built for those outputs.
template <bool Grey>
void CYuvVideoScaler::ScaleRows()
{
    const LONG w = mOutputWidth, h = mOutputHeight;
    if (w == 0 || h == 0)
    {
        return;
    }
    const LONG* yx = mYPlane.x.GetMap();
    const LONG* yy = mYPlane.y.GetMap();
    const LONG* ux = mUPlane.x.GetMap();
    const LONG* uy = mUPlane.y.GetMap();
    const LONG* vx = mVPlane.x.GetMap();
    const LONG* vy = mVPlane.y.GetMap();
    const SPlaneStarts in =
        InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU, &mGreyV);
    // Local copies, because a write through an unsigned char pointer may alias the members, and
    // the compiler would otherwise have to read them again after each store.
    const unsigned char greyU = mGreyU, greyV = mGreyV;
    const unsigned char yo = mOutputYOffset, uo = mOutputUOffset, vo = mOutputVOffset;
    unsigned char* outY = GetOutputYDataStart();
    const LONG yLine = GetOutputYLineSize();

    switch (mOutputColor)
    {
        // Three of the pixel's four bytes are written and the fourth keeps what the buffer held.
        // Copying a repeated row from above would overwrite that byte.
        case ColorAyuv:
            for (LONG i = 0; i < h; i++)
            {
                const unsigned char* yr = in.y + yy[i];
                const unsigned char* ur = in.u + uy[i];
                const unsigned char* vr = in.v + vy[i];
                unsigned char* o = outY + static_cast<ptrdiff_t>(i) * yLine;
                for (LONG j = 0; j < w; j++, o += 4)
                {
                    o[yo] = yr[yx[j]];
                    o[uo] = Grey ? greyU : ur[ux[j]];
                    o[vo] = Grey ? greyV : vr[vx[j]];
                }
            }
            break;
        // The template arguments are the positions of the first Y, of U and of V in the pair; the
        // second Y follows 2 bytes after the first.
        case ColorUyvy:
            Rows422<1, 0, 2, Grey>(in, yx, yy, ux, uy, vx, vy, outY, yLine, w, h, greyU, greyV);
            break;
        case ColorYuy2:
            Rows422<0, 1, 3, Grey>(in, yx, yy, ux, uy, vx, vy, outY, yLine, w, h, greyU, greyV);
            break;
        case ColorYvyu:
            Rows422<0, 3, 1, Grey>(in, yx, yy, ux, uy, vx, vy, outY, yLine, w, h, greyU, greyV);
            break;
        // Works on blocks of 2 x 2 pixels: four Y samples and one U and V sample. The Y maps are
        // indexed by pixel and the chroma maps by block, so block row 3 writes Y rows 6 and 7 and
        // chroma row 3. Which chroma plane comes first in memory is settled by the plane start
        // getters.
        case ColorIyuv:
        case ColorYv12:
        {
            unsigned char* outU = GetOutputUDataStart();
            unsigned char* outV = GetOutputVDataStart();
            const LONG cLine = GetOutputULineSize();
            const LONG pairs = w / 2;
            for (LONG k = 0; k < h / 2; k++)
            {
                const unsigned char* y0 = in.y + yy[2 * k];
                const unsigned char* y1 = in.y + yy[2 * k + 1];
                const unsigned char* ur = in.u + uy[k];
                const unsigned char* vr = in.v + vy[k];
                unsigned char* o0 = outY + static_cast<ptrdiff_t>(2 * k) * yLine;
                unsigned char* o1 = o0 + yLine;
                unsigned char* ou = outU + static_cast<ptrdiff_t>(k) * cLine;
                unsigned char* ov = outV + static_cast<ptrdiff_t>(k) * cLine;
                for (LONG j = 0; j < pairs; j++)
                {
                    const LONG a = yx[2 * j], b = yx[2 * j + 1];
                    o0[2 * j] = y0[a];
                    o0[2 * j + 1] = y0[b];
                    o1[2 * j] = y1[a];
                    o1[2 * j + 1] = y1[b];
                    ou[j] = Grey ? greyU : ur[ux[j]];
                    ov[j] = Grey ? greyV : vr[vx[j]];
                }
            }
            break;
        }
        // Y alone is copied; the chroma maps and grey values play no part.
        case ColorLuminance:
            for (LONG i = 0; i < h; i++)
            {
                const unsigned char* yr = in.y + yy[i];
                unsigned char* o = outY + static_cast<ptrdiff_t>(i) * yLine;
                for (LONG j = 0; j < w; j++)
                {
                    o[j] = yr[yx[j]];
                }
            }
            break;
        default:
            // YVU9 is written only at its borders; 202, 203 and 206 not at all.
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// CYuvtoRgbVideoScaler

void CYuvtoRgbVideoScaler::InitializeInputOffset()
{
    GetYuvOffsets(mInputColor, mInputYOffset, mInputUOffset, mInputVOffset);
}

void CYuvtoRgbVideoScaler::InitializeOutputOffset()
{
    GetRgbOffsets(mOutputColor, mOutputR, mOutputG, mOutputB);
}

void CYuvtoRgbVideoScaler::InitializeTempData()
{
    mChromaGrey = ChromaFromGrey(*this);
    // Room for one output row each of gathered Y, U and V samples.
    mScratch.assign(static_cast<size_t>(mOutputWidth) * 3, 0);
    mOutputPixel = GetOutputBytePerPixel();
    // Kept for the drawing methods, which use this stored line size. A new output format or frame
    // width therefore needs another initialisation.
    mOutputLine = GetOutputLineSize();
}

void CYuvtoRgbVideoScaler::InitializeXMaps()
{
    // An RGB pixel needs its own U and V, so the chroma maps get the full output size, one entry
    // per pixel. Neighbouring pixels that share a chroma sample simply hold equal entries.
    BuildInputPlaneMaps(*this, mChromaGrey, mYPlane, mUPlane, mVPlane, mOutputWidth, mOutputHeight,
                        mOutputWidth, mOutputHeight, true);
}

void CYuvtoRgbVideoScaler::InitializeYMaps()
{
    BuildInputPlaneMaps(*this, mChromaGrey, mYPlane, mUPlane, mVPlane, mOutputWidth, mOutputHeight,
                        mOutputWidth, mOutputHeight, false);
}

void CYuvtoRgbVideoScaler::ColorScaleSelf()
{
    // The test is on the format and not on mChromaGrey: an input in a colour format without chroma
    // samples still takes the colour path, with mGreyU and mGreyV as its chroma.
    if (mInputColor == ColorLuminance)
    {
        ScaleSelfYtoRgb();
    }
    else
    {
        ColorScaleSelfYuvtoRgb();
    }
}

void CYuvtoRgbVideoScaler::GreyScaleScaleSelf()
{
    ScaleSelfYtoRgb();
}

namespace
{
// What the row loops need for one frame, gathered so that they can be free functions without
// access to the scaler. The pointers are borrowed, so a value is good for a single call. scratch
// is null on the grey path, which does not gather samples.
struct SYuvRows
{
    SPlaneStarts in;
    const LONG *yx, *yy, *ux, *uy, *vx, *vy;
    unsigned char* out;
    LONG line, width, height;
    bool pairedChroma;      // output columns 2j and 2j + 1 share their chroma sample
    unsigned char* scratch; // three rows of output-width samples
};

SYuvRows RowsOf(const CVideoScaler& s, const SPlaneStarts& in, const SPlaneMaps& y, const SPlaneMaps& u,
                const SPlaneMaps& v, LONG line, bool pairedChroma, unsigned char* scratch = nullptr)
{
    return {in,           y.x.GetMap(),       y.y.GetMap(),        u.x.GetMap(),
            u.y.GetMap(), v.x.GetMap(),       v.y.GetMap(),        s.GetOutputDataStart(),
            line,         s.GetOutputWidth(), s.GetOutputHeight(), pairedChroma,
            scratch};
}

// Copied bytewise, as the output address need not be aligned for a 16-bit store.
inline void Store16(unsigned char* p, unsigned short v)
{
    std::memcpy(p, &v, 2);
}

// The conversion formulas in 16-bit arithmetic, so that a vector register holds eight pixels (Rgb8 does
// the same in lanes). Each channel is floor ((149 (Y - 16) + chroma terms) / 128)
// clamped to 0..255. Half the sum is 74 Y + Y / 2 plus the chroma terms halved (all even); biased by 277 x 64
// it lies in 0..65535, and a shift by 6 then gives the channel plus 277, exactly, for every Y, U and V.
inline unsigned short Channel16(unsigned short halfSum)
{
    // At most 1023: signed comparisons, which the vector units have for 16 bits.
    const short q = static_cast<short>(halfSum >> 6);
    // Clamping happens before the bias is removed, so 277 becomes 0 and 532 becomes 255. For Y 235
    // and V 128 the red half sum is 17507 + 13056 + 3480 = 34043; shifted by 6 that is 531, giving
    // 254, the same as 149 * 219 / 128 rounded down.
    return static_cast<unsigned short>(std::min<short>(std::max<short>(q, 277), 532) - 277);
}

// The constants fold the subtraction of 16 and 128 into the bias 277 x 64 = 17728. Halved, 149 *
// 16 is 1192; for red 102 * 128 is 13056, and 17728 - 1192 - 13056 = 3480. Green and blue follow
// in the same way. A change of a factor must be carried into its constant, or the channel shifts.
template <bool To565>
inline unsigned short Rgb16Of(unsigned short y, unsigned short u, unsigned short v)
{
    const unsigned short y2 = static_cast<unsigned short>(74 * y + (y >> 1));
    const unsigned short r = Channel16(static_cast<unsigned short>(y2 + 102 * v + 3480));
    const unsigned short g = Channel16(static_cast<unsigned short>(y2 - 52 * v - 25 * u + 26392));
    const unsigned short b = Channel16(static_cast<unsigned short>(y2 + 129 * u + 24));
    if (To565)
        return static_cast<unsigned short>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    // Five bits per channel, which leaves bit 15 clear: white is 0x7FFF here and 0xFFFF in the 565
    // form.
    return static_cast<unsigned short>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

// Byte k of a group word read from memory.
template <int K>
inline unsigned short GroupByte(unsigned short low, unsigned short high)
{
    // Bytes 0 and 1 lie in the low word, 2 and 3 in the high one. K = 3 takes the high word and
    // shifts it by 8.
    return static_cast<unsigned short>(((K < 2 ? low : high) >> (8 * (K & 1))) & 0xFF);
}

// Declared ahead because YuvToRgbDirect compares its store type with this one before the
// definition below.
struct SBgrxStore;

// Removes the scale of 128 and clamps. The shift rounds negative values down rather than towards
// zero, but they end at 0 either way.
inline unsigned char Clip7(LONG v)
{
    v >>= 7;
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Every output pixel from its mapped Y, U and V by the conversion formulas; store (o, r, g, b) writes
// one pixel. Each row's samples are gathered through the maps first (U and V planes share their
// geometry, so one column map serves both), then converted in one pass with the tables' values
// computed, which lets the compiler work on several pixels at once. A row that takes the same input
// rows as the one above it, in a format whose every byte is written, is a copy of it.
template <int OutPixel, class Store>
void YuvToRgbRows(const SYuvRows r, Store store)
{
    const LONG* __restrict yx = r.yx;
    const LONG* __restrict cx = r.ux;
    const LONG width = r.width;
    unsigned char* __restrict gy = r.scratch;
    unsigned char* __restrict gu = r.scratch + width;
    unsigned char* __restrict gv = r.scratch + 2 * width;
    for (LONG i = 0; i < r.height; i++)
    {
        unsigned char* __restrict o = r.out + static_cast<ptrdiff_t>(i) * r.line;
        // A 4-byte pixel has a byte that the stores leave alone, and copying would overwrite it.
        // SRgbStore reports whole pixels for its 4-byte layouts too, so the pixel size has to be
        // tested as well.
        if (OutPixel < 4 && Store::kWholePixel && i > 0 && r.yy[i] == r.yy[i - 1] && r.uy[i] == r.uy[i - 1] &&
            r.vy[i] == r.vy[i - 1])
        {
            std::memcpy(o, o - r.line, static_cast<size_t>(width) * OutPixel);
            continue;
        }
        const unsigned char* __restrict yr = r.in.y + r.yy[i];
        const unsigned char* __restrict ur = r.in.u + r.uy[i];
        const unsigned char* __restrict vr = r.in.v + r.vy[i];
        for (LONG j = 0; j < width; j++)
        {
            gy[j] = yr[yx[j]];
            gu[j] = ur[cx[j]];
            gv[j] = vr[cx[j]];
        }
        for (LONG j = 0; j < width; j++)
        {
            // Factors are scaled by 128. Y 126 with neutral chroma gives 149 * 110 = 16390, so 128
            // in each channel. With V 228 instead, red is 16390 + 20400 = 36790, or 287, clamped
            // to 255, and green is 16390 - 10400 = 5990, or 46.
            const LONG u = gu[j] - 128, v = gv[j] - 128, y = 149 * (gy[j] - 16);
            store(o + j * OutPixel, Clip7(y + 204 * v), Clip7(y - 104 * v - 50 * u), Clip7(y + 258 * u));
        }
    }
}

// The same conversion for maps that take every input sample in turn (equal widths, chroma shared by
// pairs): Y of pixel j at j x YS, chroma of pair k at k x CS. The tables' values are computed rather
// than looked up, which lets the compiler work on several pixels at once.
template <int OutPixel, int YS, int CS, class Store>
void YuvToRgbDirect(const SYuvRows r, Store store)
{
    const LONG pairs = r.width / 2;
    for (LONG i = 0; i < r.height; i++)
    {
        const unsigned char* __restrict yr = r.in.y + r.yy[i];
        const unsigned char* __restrict ur = r.in.u + r.uy[i];
        const unsigned char* __restrict vr = r.in.v + r.vy[i];
        unsigned char* __restrict o = r.out + static_cast<ptrdiff_t>(i) * r.line;
        LONG k = 0;
        // For packed 4:2:2 to blue, green, red and a spare byte there is a kernel. It returns how
        // many pixels it has done, which is halved because the loop below counts pairs and
        // continues from there.
        if constexpr (OutPixel == 4 && YS == 2 && CS == 4 && std::is_same_v<Store, SBgrxStore>)
            k = UColorKernels::sPackedToBgrx(yr, ur, vr, o, r.width) / 2;
        for (; k < pairs; k++)
        {
            // The chroma terms are computed once and serve both pixels of the pair.
            const LONG u = ur[k * CS] - 128, v = vr[k * CS] - 128;
            const LONG red = 204 * v, green = -104 * v - 50 * u, blue = 258 * u;
            const LONG y0 = 149 * (yr[2 * k * YS] - 16), y1 = 149 * (yr[(2 * k + 1) * YS] - 16);
            store(o + 2 * k * OutPixel, Clip7(y0 + red), Clip7(y0 + green), Clip7(y0 + blue));
            store(o + (2 * k + 1) * OutPixel, Clip7(y1 + red), Clip7(y1 + green), Clip7(y1 + blue));
        }
        // An odd width leaves one pixel without a partner, which takes the chroma of the pair it
        // would begin. For width 5 the loop does pixels 0 to 3, and pixel 4 reads Y at 4 * YS and
        // chroma at 2 * CS.
        if (r.width % 2)
        {
            const LONG j = r.width - 1, c = (j / 2) * CS;
            const LONG u = ur[c] - 128, v = vr[c] - 128, y = 149 * (yr[j * YS] - 16);
            store(o + j * OutPixel, Clip7(y + 204 * v), Clip7(y - 104 * v - 50 * u), Clip7(y + 258 * u));
        }
    }
}

// Whether the column maps take every sample in turn, as YuvToRgbDirect reads them.
bool DirectColumns(const SYuvRows& r, LONG yStep, LONG cStep)
{
    if (!r.pairedChroma || !r.yx || !r.ux)
    {
        return false;
    }
    // With steps 2 and 4 and a width of 6, the Y offsets must be 0, 2, 4, 6, 8, 10 and the chroma
    // offsets 0, 0, 4, 4, 8, 8. A single deviation rules the direct form out, because it computes
    // its positions and does not look at the column maps.
    for (LONG j = 0; j < r.width; j++)
    {
        if (r.yx[j] != j * yStep || r.ux[j] != (j / 2) * cStep)
        {
            return false;
        }
    }
    return true;
}

// Every output pixel from GreytoColor of its mapped Y; store (o, grey) writes one pixel.
template <int OutPixel, class Store>
void YToRgbRows(const SYuvRows r, Store store)
{
    // One table lookup replaces the colour formula, as the three channels are equal. Neither the
    // chroma maps nor the scratch rows are touched.
    const unsigned char* __restrict grey = UColorSpace::sGrey;
    const LONG* __restrict yx = r.yx;
    for (LONG i = 0; i < r.height; i++)
    {
        const unsigned char* __restrict yr = r.in.y + r.yy[i];
        unsigned char* __restrict o = r.out + static_cast<ptrdiff_t>(i) * r.line;
        for (LONG j = 0; j < r.width; j++, o += OutPixel)
        {
            store(o, grey[yr[yx[j]]]);
        }
    }
}

// Byte positions of red, green and blue of the 3- and 4-byte RGB layouts.
template <int R, int G, int B>
struct SRgbStore
{
    static constexpr bool kWholePixel = true; // every byte of a 3-byte pixel
    void operator()(unsigned char* o, unsigned char r, unsigned char g, unsigned char b) const
    {
        o[R] = r;
        o[G] = g;
        o[B] = b;
    }
    void operator()(unsigned char* o, unsigned char c) const { (*this)(o, c, c, c); }
};

// Blue, green, red in a 4-byte pixel whose byte 3 stays: one word read and written.
struct SBgrxStore
{
    // Stops YuvToRgbRows from copying a repeated row, which would carry byte 3 along.
    static constexpr bool kWholePixel = false;
    void operator()(unsigned char* o, unsigned char r, unsigned char g, unsigned char b) const
    {
        uint32_t word;
        std::memcpy(&word, o, 4);
        // The mask keeps the top byte of the word, which is byte 3 in little-endian memory; blue
        // goes to byte 0, green to 1 and red to 2.
        word = (word & 0xFF000000u) | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
        std::memcpy(o, &word, 4);
    }
    void operator()(unsigned char* o, unsigned char c) const { (*this)(o, c, c, c); }
};

// Runs the direct form if the rows allow it and the mapped form otherwise. A RunDirect that
// returns false must not have drawn anything.
template <class Rows>
void RunRows(const SYuvRows& rows, EColorFormat input)
{
    if (!Rows::RunDirect(rows, input))
    {
        Rows::Run(rows);
    }
}

// Turns the output format, known at run time, into a pixel size and a store type fixed at compile
// time, so that the loops contain no format test. Rows selects the colour or the grey family.
template <template <int, class> class Rows>
void ToRgb(const SYuvRows& rows, EColorFormat format, EColorFormat input)
{
    switch (format)
    {
        case ColorRgb24:
            RunRows<Rows<3, SRgbStore<2, 1, 0>>>(rows, input);
            break;
        case ColorRgbx32:
            RunRows<Rows<4, SRgbStore<0, 1, 2>>>(rows, input);
            break;
        case ColorXbgr32:
            RunRows<Rows<4, SRgbStore<3, 2, 1>>>(rows, input);
            break;
        // A format without a case of its own is written as 4-byte pixels in blue, green, red
        // order. The 16-bit formats must not come here, since their pixels are half that size.
        default:
            RunRows<Rows<4, SBgrxStore>>(rows, input);
            break;
    }
}

template <int OutPixel, class Store>
struct SColourRows
{
    static void Run(const SYuvRows& rows) { YuvToRgbRows<OutPixel>(rows, Store()); }
    // The direct form for the two layouts whose maps can take every sample in turn.
    static bool RunDirect(const SYuvRows& rows, EColorFormat input)
    {
        // A Y sample every 2 bytes and a chroma sample every 4 in packed 4:2:2, against 1 and 1 in
        // the planar formats. AYUV is missing here because its pixels do not share chroma in
        // pairs.
        if ((input == ColorUyvy || input == ColorYuy2 || input == ColorYvyu) && DirectColumns(rows, 2, 4))
        {
            YuvToRgbDirect<OutPixel, 2, 4>(rows, Store());
            return true;
        }
        if ((input == ColorIyuv || input == ColorYv12) && DirectColumns(rows, 1, 1))
        {
            YuvToRgbDirect<OutPixel, 1, 1>(rows, Store());
            return true;
        }
        return false;
    }
};

template <int OutPixel, class Store>
struct SGreyRows
{
    static void Run(const SYuvRows& rows) { YToRgbRows<OutPixel>(rows, Store()); }
    // Present because RunRows asks every family for it; grey rows have no direct form.
    static bool RunDirect(const SYuvRows&, EColorFormat) { return false; }
};

// Whether the pixels of each output pair take the same U and the same V, which holds for example
// when 4:2:0 or 4:2:2 input is not scaled in width. The last pixel of an odd width has no partner
// and is not compared. A map that is not built counts as unpaired.
bool ChromaPairs(const SPlaneMaps& u, const SPlaneMaps& v, LONG width)
{
    const LONG* ux = u.x.GetMap();
    const LONG* vx = v.x.GetMap();
    if (!ux || !vx)
    {
        return false;
    }
    for (LONG j = 0; j + 1 < width; j += 2)
    {
        if (ux[j] != ux[j + 1] || vx[j] != vx[j + 1])
        {
            return false;
        }
    }
    return true;
}
} // namespace

void CYuvtoRgbVideoScaler::ScaleSelfYtoRgb()
{
    if (mOutputWidth == 0 || mOutputHeight == 0)
    {
        return;
    }
    const SPlaneStarts in =
        InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU, &mGreyV);
    // Pairing is passed as false and scratch stays null, as the grey loops use neither.
    ToRgb<SGreyRows>(RowsOf(*this, in, mYPlane, mUPlane, mVPlane, mOutputLine, false), mOutputColor,
                     mInputColor);
}

void CYuvtoRgbVideoScaler::ColorScaleSelfYuvtoRgb()
{
    if (mOutputWidth == 0 || mOutputHeight == 0)
    {
        return;
    }
    const SPlaneStarts in =
        InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU, &mGreyV);
    const bool paired = ChromaPairs(mUPlane, mVPlane, mOutputWidth);
    // Grows the buffer if needed and does not shrink it. This must come before data() is taken
    // below, because a resize can move the storage.
    mScratch.resize(std::max(mScratch.size(), static_cast<size_t>(mOutputWidth) * 3));
    // Grey chroma is passed on as a luminance input, which keeps the direct form away: it steps
    // through the chroma by computed positions and would run past the single grey byte.
    ToRgb<SColourRows>(RowsOf(*this, in, mYPlane, mUPlane, mVPlane, mOutputLine, paired, mScratch.data()),
                       mOutputColor, mChromaGrey ? ColorLuminance : mInputColor);
}

// ---------------------------------------------------------------------------------------------------
// CYuvtoRgb16VideoScaler

namespace
{
template <bool To565>
struct SRgb16Store
{
    // Both bytes of the pixel are written, so a repeated row may be copied from the one above.
    static constexpr bool kWholePixel = true;
    void operator()(unsigned char* o, unsigned char r, unsigned char g, unsigned char b) const
    {
        Store16(o, To565 ? UColorSpace::MakeRgb565(r, g, b) : UColorSpace::MakeRgb555(r, g, b));
    }
    void operator()(unsigned char* o, unsigned char c) const { (*this)(o, c, c, c); }
};
} // namespace

namespace
{

// Rgb16Of of the pixels of groups, eight at a time where the vector units allow; returns how many
// pixels were written.
template <int UO, int VO, int YO, bool To565>
LONG PackedConvert8(const unsigned int* groups, const unsigned short* second, unsigned char* out, LONG width)
{
    // Without SSE2 this stays 0 and the caller's loop converts the whole row. With it, a width of
    // 20 gives 16 pixels here and leaves 4 to the caller.
    LONG j = 0;
#if defined(__SSE2__)
    for (; j + 8 <= width; j += 8)
    {
        const __m128i g0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(groups + j));
        const __m128i g1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(groups + j + 4));
        // The low and the high halves of the eight words, sign-extended so that packing keeps them.
        const __m128i low = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(g0, 16), 16),
                                            _mm_srai_epi32(_mm_slli_epi32(g1, 16), 16));
        // The arithmetic shift keeps the bit pattern through the signed packing: a half of 0x8010
        // taken as unsigned would be 32784 and saturate to 32767.
        const __m128i high = _mm_packs_epi32(_mm_srai_epi32(g0, 16), _mm_srai_epi32(g1, 16));
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + j));
        // Per pixel, a mask of zeros takes Y from the low half of its group and a mask of ones
        // from the high half. That replaces a branch, so eight pixels with mixed choices go
        // through together.
        const __m128i y = LaneByte<YO>(_mm_or_si128(_mm_andnot_si128(m, low), _mm_and_si128(m, high)));
        const __m128i u = LaneByte<(UO & 1)>(UO < 2 ? low : high);
        const __m128i v = LaneByte<(VO & 1)>(VO < 2 ? low : high);
        __m128i r, g, b;
        Rgb8(y, u, v, r, g, b);
        const __m128i red = _mm_slli_epi16(_mm_srli_epi16(r, 3), To565 ? 11 : 10);
        const __m128i green =
            To565 ? _mm_slli_epi16(_mm_srli_epi16(g, 2), 5) : _mm_slli_epi16(_mm_srli_epi16(g, 3), 5);
        const __m128i pixels = _mm_or_si128(_mm_or_si128(red, green), _mm_srli_epi16(b, 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j), pixels);
    }
#else
    (void)groups, (void)second, (void)out, (void)width;
#endif
    return j;
}

// Packed input with U at byte UO, V at byte VO and Y at byte YO or YO + 2 of each pixel's 4-byte group
// (second[j] all ones for the latter). Each row: the groups gathered through the chroma map, one word a
// pixel, then converted in one pass. A row that takes the same input row as the one above is a copy.
template <int UO, int VO, int YO, bool To565>
void PackedRows16(const unsigned char* base, const LONG* __restrict cx, const LONG* rows,
                  const unsigned short* __restrict second, unsigned int* __restrict groups,
                  unsigned char* out, LONG line, LONG width, LONG height)
{
    // Y must lie in the low word at YO and at the same byte of the high word at YO + 2, since one
    // shift serves for both choices.
    static_assert(YO == 0 || YO == 1);
    for (LONG i = 0; i < height; i++)
    {
        unsigned char* __restrict o = out + static_cast<ptrdiff_t>(i) * line;
        if (i > 0 && rows[i] == rows[i - 1])
        {
            std::memcpy(o, o - line, static_cast<size_t>(width) * 2);
            continue;
        }
        const unsigned char* __restrict r = base + rows[i];
        for (LONG j = 0; j < width; j++)
        {
            // The 4 bytes hold everything the pixel needs. Two pixels of a pair load the same
            // group and differ just in their mask.
            std::memcpy(&groups[j], r + cx[j], 4);
        }
        for (LONG j = PackedConvert8<UO, VO, YO, To565>(groups, second, o, width); j < width; j++)
        {
            const unsigned short low = static_cast<unsigned short>(groups[j]);
            const unsigned short high = static_cast<unsigned short>(groups[j] >> 16);
            const unsigned short m = second[j];
            // For YUY2 the low word holds the first Y and U, the high word the second Y and V.
            // With m = 0xFFFF the high word is kept, and its low byte is the second Y.
            const unsigned short y =
                static_cast<unsigned short>((((low & ~m) | (high & m)) >> (8 * YO)) & 0xFF);
            Store16(o + 2 * j, Rgb16Of<To565>(y, GroupByte<UO>(low, high), GroupByte<VO>(low, high)));
        }
    }
}

template <int UO, int VO, int YO>
void PackedRows16(bool to565, const unsigned char* base, const LONG* cx, const LONG* rows,
                  const unsigned short* second, unsigned int* groups, unsigned char* out, LONG line,
                  LONG width, LONG height)
{
    // Settles the pixel format once per frame, so that the loops are compiled separately for 565
    // and 555.
    if (to565)
        PackedRows16<UO, VO, YO, true>(base, cx, rows, second, groups, out, line, width, height);
    else
        PackedRows16<UO, VO, YO, false>(base, cx, rows, second, groups, out, line, width, height);
}
} // namespace

// Converts packed input to 16-bit pixels at any scale, provided that the Y, U and V of each output
// pixel lie in one 4-byte group of one input row. It checks this against the maps and returns
// false, with the output untouched, where it does not hold.
bool CYuvtoRgb16VideoScaler::ColorScaleSelfPacked()
{
    if (mChromaGrey)
    {
        return false;
    }
    switch (mInputColor)
    {
        case ColorAyuv:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            break;
        default:
            return false;
    }
    const LONG w = mOutputWidth, h = mOutputHeight;
    const LONG* yx = mYPlane.x.GetMap();
    const LONG* yy = mYPlane.y.GetMap();
    const LONG* ux = mUPlane.x.GetMap();
    const LONG* uy = mUPlane.y.GetMap();
    const LONG* vx = mVPlane.x.GetMap();
    const LONG* vy = mVPlane.y.GetMap();
    const unsigned char* base = GetInputUDataStart();
    const unsigned char* yStart = GetInputYDataStart();
    // Positions below are counted from the shared start of U and V, so the two have to coincide. Y
    // may start elsewhere, which yInGroup accounts for.
    if (!yx || !yy || !ux || !uy || !vx || !vy || !base || !yStart || GetInputVDataStart() != base)
    {
        return false;
    }
    // One row map for all three samples, and per pixel U, V and Y in the group the chroma map points at.
    for (LONG i = 0; i < h; i++)
    {
        if (yy[i] != uy[i] || vy[i] != uy[i])
        {
            return false;
        }
    }
    mGroups.resize(static_cast<size_t>(w));
    mSecondY.resize(static_cast<size_t>(w));
    // Groups start every 4 bytes from the chroma start, so a group holding a read sample lies wholly
    // inside the input line.
    const ptrdiff_t yInGroup = (yStart - base) + mInputYOffset;
    // Finds which Y of the group each pixel takes. In unscaled YUY2, pixel 3 has Y at 6 and chroma
    // at 4, so at is 2 and the mask is set; pixel 2 has both at 4, so at is 0 and it is clear. Y
    // at 8 with chroma at 4 would lie in the next group and ends the attempt.
    for (LONG j = 0; j < w; j++)
    {
        const ptrdiff_t at = yInGroup + yx[j] - ux[j];
        if (vx[j] != ux[j] || (at != mInputYOffset && at != mInputYOffset + 2) || ux[j] % 4 != 0)
        {
            return false;
        }
        mSecondY[static_cast<size_t>(j)] = at == mInputYOffset ? 0 : 0xFFFF;
    }
    const bool to565 = mOutputColor == ColorRgb565;
    unsigned char* out = GetOutputDataStart();
    const unsigned short* second = mSecondY.data();
    unsigned int* groups = mGroups.data();
    // The template arguments are the positions of U, V and the first Y in the group. The default
    // is YVYU, the one format left after the check at the top.
    switch (mInputColor)
    {
        case ColorAyuv:
            PackedRows16<2, 3, 1>(to565, base, ux, uy, second, groups, out, mOutputLine, w, h);
            break;
        case ColorUyvy:
            PackedRows16<0, 2, 1>(to565, base, ux, uy, second, groups, out, mOutputLine, w, h);
            break;
        case ColorYuy2:
            PackedRows16<1, 3, 0>(to565, base, ux, uy, second, groups, out, mOutputLine, w, h);
            break;
        default:
            PackedRows16<3, 1, 0>(to565, base, ux, uy, second, groups, out, mOutputLine, w, h);
            break;
    }
    return true;
}

void CYuvtoRgb16VideoScaler::ScaleSelfYtoRgb()
{
    if (mOutputWidth == 0 || mOutputHeight == 0)
    {
        return;
    }
    const SPlaneStarts in =
        InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU, &mGreyV);
    const SYuvRows rows = RowsOf(*this, in, mYPlane, mUPlane, mVPlane, mOutputLine, false);
    // Anything but 565 is written as 555.
    if (mOutputColor == ColorRgb565)
        YToRgbRows<2>(rows, SRgb16Store<true>());
    else
        YToRgbRows<2>(rows, SRgb16Store<false>());
}

void CYuvtoRgb16VideoScaler::ColorScaleSelfYuvtoRgb()
{
    if (mOutputWidth == 0 || mOutputHeight == 0)
    {
        return;
    }
    const SPlaneStarts in =
        InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU, &mGreyV);
    mScratch.resize(std::max(mScratch.size(), static_cast<size_t>(mOutputWidth) * 3));
    const SYuvRows rows = RowsOf(*this, in, mYPlane, mUPlane, mVPlane, mOutputLine,
                                 ChromaPairs(mUPlane, mVPlane, mOutputWidth), mScratch.data());
    const EColorFormat input = mChromaGrey ? ColorLuminance : mInputColor;
    if (mOutputColor == ColorRgb565)
    {
        // Direct form first, then the packed groups, then the general loop. The first two report
        // false before drawing, so exactly one of the three writes the frame. Scaled packed input
        // and AYUV miss the direct form and are what the second is for.
        if (!SColourRows<2, SRgb16Store<true>>::RunDirect(rows, input) && !ColorScaleSelfPacked())
            SColourRows<2, SRgb16Store<true>>::Run(rows);
    }
    else
    {
        if (!SColourRows<2, SRgb16Store<false>>::RunDirect(rows, input) && !ColorScaleSelfPacked())
            SColourRows<2, SRgb16Store<false>>::Run(rows);
    }
}
