#include "corekit/RgbtoYuvVideoScaler.h"

#include "corekit/ColorKernels.h"
#include "corekit/ColorSpace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Pixel words are stored little-endian, as the hosts we build for keep them.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

namespace
{
// Red, green and blue at byte positions fixed at compile time.
template <int R, int G, int B>
struct SRgbReader
{
    void operator()(const unsigned char* p, unsigned char& red, unsigned char& green,
                    unsigned char& blue) const
    {
        red = p[R];
        green = p[G];
        blue = p[B];
    }
};

struct SRgb16Reader
{
    unsigned short rMask, gMask, bMask;
    unsigned char rShift, gShift, bShift;
    void operator()(const unsigned char* p, unsigned char& red, unsigned char& green,
                    unsigned char& blue) const
    {
        unsigned short v;
        std::memcpy(&v, p, 2);
        red = UColorSpace::RGB16toR(v, rMask, rShift);
        green = UColorSpace::RGB16toG(v, gMask, gShift);
        blue = UColorSpace::RGB16toB(v, bMask, bShift);
    }
};

SRgb16Reader Rgb16ReaderOf(EColorFormat format)
{
    if (format == ColorRgb565)
    {
        return {UColorSpace::sRGB565RMask,  UColorSpace::sRGB565GMask,  UColorSpace::sRGB565BMask,
                UColorSpace::sRGB565RShift, UColorSpace::sRGB565GShift, UColorSpace::sRGB565BShift};
    }
    return {UColorSpace::sRGB555RMask,  UColorSpace::sRGB555GMask,  UColorSpace::sRGB555BMask,
            UColorSpace::sRGB555RShift, UColorSpace::sRGB555GShift, UColorSpace::sRGB555BShift};
}

// The conversion formulas with the tables' values computed: the same sums without the loads. For
// components of 0 ... 255 every result lies within 16 ... 240, so the clamp of Limit never acts.
struct SRgbToYuv
{
    static unsigned char Y(LONG r, LONG g, LONG b)
    {
        return static_cast<unsigned char>((66 * r + 129 * g + 25 * b + 4096) >> 8);
    }
    static unsigned char Cb(LONG r, LONG g, LONG b)
    {
        return static_cast<unsigned char>((-38 * r - 74 * g + 112 * b + 32768) >> 8);
    }
    static unsigned char Cr(LONG r, LONG g, LONG b)
    {
        return static_cast<unsigned char>((112 * r - 94 * g - 18 * b + 32768) >> 8);
    }
};

template <int Y, int U, int V>
struct SPairLayout
{
    static constexpr int y = Y, u = U, v = V;
};

inline void Store32(unsigned char* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Packed 4:2:2 output with the byte positions fixed at compile time; each pair is one store.
template <int YO, int UO, int VO, bool Grey, bool ChromaAtY0, class Reader>
void Rows422(const Reader& read, const unsigned char* in, const LONG* __restrict yx, const LONG* yy,
             const LONG* __restrict cx, const LONG* cy, unsigned char* outY, LONG yLine, LONG w, LONG h,
             unsigned char greyU, unsigned char greyV)
{
    const uint32_t greyChroma = static_cast<uint32_t>(greyU) << (8 * UO) | static_cast<uint32_t>(greyV)
                                                                               << (8 * VO);
    const LONG pairs = w / 2;
    unsigned char r, g, b;
    for (LONG i = 0; i < h; i++)
    {
        const unsigned char* __restrict yr = in + yy[i];
        const unsigned char* __restrict cr = in + cy[i];
        unsigned char* __restrict o = outY + static_cast<ptrdiff_t>(i) * yLine;
        if (i > 0 && yy[i] == yy[i - 1] && cy[i] == cy[i - 1])
        {
            // The same input rows as the row above: the same bytes.
            std::memcpy(o, o - yLine, static_cast<size_t>(pairs) * 4);
            continue;
        }
        for (LONG j = 0; j < pairs; j++, o += 4)
        {
            unsigned char r1, g1, b1;
            read(yr + yx[2 * j], r, g, b);
            read(yr + yx[2 * j + 1], r1, g1, b1);
            uint32_t pair = static_cast<uint32_t>(SRgbToYuv::Y(r, g, b)) << (8 * YO) |
                            static_cast<uint32_t>(SRgbToYuv::Y(r1, g1, b1)) << (8 * (YO + 2));
            if (Grey)
            {
                pair |= greyChroma;
            }
            else
            {
                // Where the chroma sample's own pixel is the pair's first, it is read once.
                if (!ChromaAtY0)
                {
                    read(cr + cx[j], r, g, b);
                }
                pair |= static_cast<uint32_t>(SRgbToYuv::Cb(r, g, b)) << (8 * UO) |
                        static_cast<uint32_t>(SRgbToYuv::Cr(r, g, b)) << (8 * VO);
            }
            Store32(o, pair);
        }
    }
}

// The same for maps that take every input pixel in turn, with the chroma of pair k from pixel 2k:
// no map is read, which lets the compiler work on several pairs at once.
template <int YO, int UO, int VO, int Pixel, class Reader>
void Rows422Direct(const Reader& read, const unsigned char* in, const LONG* yy, unsigned char* outY,
                   LONG yLine, LONG w, LONG h)
{
    const LONG pairs = w / 2;
    for (LONG i = 0; i < h; i++)
    {
        unsigned char* __restrict o = outY + static_cast<ptrdiff_t>(i) * yLine;
        if (i > 0 && yy[i] == yy[i - 1])
        {
            std::memcpy(o, o - yLine, static_cast<size_t>(pairs) * 4);
            continue;
        }
        const unsigned char* __restrict p = in + yy[i];
        if constexpr (Pixel == 4 && std::is_same_v<Reader, SRgbReader<2, 1, 0>>)
        {
            UColorKernels::sBgrxToPacked422(p, o, pairs, YO, UO, VO);
            continue;
        }
        for (LONG k = 0; k < pairs; k++)
        {
            unsigned char r, g, b, r1, g1, b1;
            read(p + 2 * k * Pixel, r, g, b);
            read(p + (2 * k + 1) * Pixel, r1, g1, b1);
            const uint32_t pair = static_cast<uint32_t>(SRgbToYuv::Y(r, g, b)) << (8 * YO) |
                                  static_cast<uint32_t>(SRgbToYuv::Y(r1, g1, b1)) << (8 * (YO + 2)) |
                                  static_cast<uint32_t>(SRgbToYuv::Cb(r, g, b)) << (8 * UO) |
                                  static_cast<uint32_t>(SRgbToYuv::Cr(r, g, b)) << (8 * VO);
            Store32(o + 4 * k, pair);
        }
    }
}
// How many of the leading map entries may be read as a whole 4-byte word within rowBytes.
LONG WholeWords(const LONG* map, LONG count, LONG rowBytes)
{
    LONG whole = 0;
    while (whole < count && map[whole] + 4 <= rowBytes)
        whole++;
    return whole;
}

// The mapped pixels of one row as words; past the first `whole`, only the pixel's own bytes are read.
void GatherWords(const unsigned char* row, const LONG* __restrict map, LONG count, LONG whole, LONG pixel,
                 uint32_t* __restrict words)
{
    LONG j = 0;
    for (; j < whole; j++)
        std::memcpy(&words[j], row + map[j], 4);
    for (; j < count; j++)
    {
        uint32_t word = 0;
        std::memcpy(&word, row + map[j], static_cast<size_t>(pixel));
        words[j] = word;
    }
}
} // namespace

void CRgbtoYuvVideoScaler::ScaleBgrxTo420()
{
    const LONG w = mOutputWidth, h = mOutputHeight, pairs = w / 2;
    const LONG* yx = mYPlane.x.GetMap();
    const LONG* yy = mYPlane.y.GetMap();
    const LONG* cx = mChromaPlane.x.GetMap();
    const LONG* cy = mChromaPlane.y.GetMap();
    const unsigned char* in = GetInputDataStart();
    unsigned char* outY = GetOutputYDataStart();
    unsigned char* outU = GetOutputUDataStart();
    unsigned char* outV = GetOutputVDataStart();
    const LONG yLine = GetOutputYLineSize(), cLine = GetOutputULineSize();
    const LONG pixel = mInputPixel, rowBytes = static_cast<LONG>(mInputWidth) * pixel;
    const LONG yWhole = WholeWords(yx, 2 * pairs, rowBytes), cWhole = WholeWords(cx, pairs, rowBytes);
    mWords.resize(static_cast<size_t>(std::max<LONG>(w, 1)));
    uint32_t* words = mWords.data();
    for (LONG k = 0; k < h / 2; k++)
    {
        unsigned char* o0 = outY + static_cast<ptrdiff_t>(2 * k) * yLine;
        GatherWords(in + yy[2 * k], yx, 2 * pairs, yWhole, pixel, words);
        UColorKernels::sBgrxToY(words, o0, 2 * pairs);
        if (yy[2 * k + 1] == yy[2 * k])
        {
            std::memcpy(o0 + yLine, o0, static_cast<size_t>(2 * pairs));
        }
        else
        {
            GatherWords(in + yy[2 * k + 1], yx, 2 * pairs, yWhole, pixel, words);
            UColorKernels::sBgrxToY(words, o0 + yLine, 2 * pairs);
        }
        GatherWords(in + cy[k], cx, pairs, cWhole, pixel, words);
        UColorKernels::sBgrxToCbCr(words, outU + static_cast<ptrdiff_t>(k) * cLine,
                                   outV + static_cast<ptrdiff_t>(k) * cLine, pairs);
    }
}

void CRgbtoYuvVideoScaler::InitializeInputOffset()
{
    GetRgbOffsets(mInputColor, mInputR, mInputG, mInputB);
}

void CRgbtoYuvVideoScaler::InitializeOutputOffset()
{
    GetYuvOffsets(mOutputColor, mOutputYOffset, mOutputUOffset, mOutputVOffset);
}

void CRgbtoYuvVideoScaler::InitializeTempData()
{
    mInputPixel = GetInputBytePerPixel();
    mInputLine = GetInputLineSize();
}

void CRgbtoYuvVideoScaler::InitializeXMaps()
{
    BuildMap(mYPlane.x, mInputWidth, GetOutputYWidth(), mInputPixel);
    BuildMap(mChromaPlane.x, mInputWidth, GetOutputUWidth(), mInputPixel);
}

void CRgbtoYuvVideoScaler::InitializeYMaps()
{
    BuildMap(mYPlane.y, mInputHeight, GetOutputYHeight(), mInputLine);
    BuildMap(mChromaPlane.y, mInputHeight, GetOutputUHeight(), mInputLine);
}

template <bool Grey, class Reader>
void CRgbtoYuvVideoScaler::ScaleRows(const Reader& read)
{
    const LONG w = mOutputWidth, h = mOutputHeight;
    if (w == 0 || h == 0)
    {
        return;
    }
    const SRgbToYuv cs;
    const LONG* yx = mYPlane.x.GetMap();
    const LONG* yy = mYPlane.y.GetMap();
    const LONG* cx = mChromaPlane.x.GetMap();
    const LONG* cy = mChromaPlane.y.GetMap();
    const unsigned char* in = GetInputDataStart();
    const unsigned char greyU = mGreyU, greyV = mGreyV;
    const unsigned char yo = mOutputYOffset, uo = mOutputUOffset, vo = mOutputVOffset;
    unsigned char* outY = GetOutputYDataStart();
    const LONG yLine = GetOutputYLineSize();
    unsigned char r, g, b;

    switch (mOutputColor)
    {
        case ColorAyuv:
            for (LONG i = 0; i < h; i++)
            {
                const unsigned char* yr = in + yy[i];
                const unsigned char* cr = in + cy[i];
                unsigned char* o = outY + static_cast<ptrdiff_t>(i) * yLine;
                for (LONG j = 0; j < w; j++, o += 4)
                {
                    read(yr + yx[j], r, g, b);
                    o[yo] = cs.Y(r, g, b);
                    if (Grey)
                    {
                        o[uo] = greyU;
                        o[vo] = greyV;
                    }
                    else
                    {
                        read(cr + cx[j], r, g, b);
                        o[uo] = cs.Cb(r, g, b);
                        o[vo] = cs.Cr(r, g, b);
                    }
                }
            }
            break;
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
        {
            // With equal input and output widths and heights the chroma of pair j comes from the pixel of
            // column 2j: the maps say so for every row and column, or the general path runs.
            bool atY0 = !Grey;
            for (LONG j = 0; atY0 && j < w / 2; j++)
                atY0 = cx[j] == yx[2 * j];
            for (LONG i = 0; atY0 && i < h; i++)
                atY0 = cy[i] == yy[i];
            auto rows = [&](auto layout, auto chromaAtY0)
            {
                Rows422<decltype(layout)::y, decltype(layout)::u, decltype(layout)::v, Grey,
                        decltype(chromaAtY0)::value>(read, in, yx, yy, cx, cy, outY, yLine, w, h, greyU,
                                                     greyV);
            };
            bool direct = atY0;
            for (LONG j = 0; direct && j < w; j++)
                direct = yx[j] == j * static_cast<LONG>(mInputPixel);
            auto pick = [&](auto layout)
            {
                constexpr int y = decltype(layout)::y, u = decltype(layout)::u, v = decltype(layout)::v;
                if (direct && mInputPixel == 2)
                    Rows422Direct<y, u, v, 2>(read, in, yy, outY, yLine, w, h);
                else if (direct && mInputPixel == 3)
                    Rows422Direct<y, u, v, 3>(read, in, yy, outY, yLine, w, h);
                else if (direct && mInputPixel == 4)
                    Rows422Direct<y, u, v, 4>(read, in, yy, outY, yLine, w, h);
                else if (atY0)
                    rows(layout, std::true_type());
                else
                    rows(layout, std::false_type());
            };
            if (mOutputColor == ColorUyvy)
                pick(SPairLayout<1, 0, 2>());
            else if (mOutputColor == ColorYuy2)
                pick(SPairLayout<0, 1, 3>());
            else
                pick(SPairLayout<0, 3, 1>());
            break;
        }
        case ColorIyuv:
        case ColorYv12:
        {
            if constexpr (!Grey && std::is_same_v<Reader, SRgbReader<2, 1, 0>>)
            {
                if (mInputPixel >= 3)
                {
                    ScaleBgrxTo420();
                    break;
                }
            }
            unsigned char* outU = GetOutputUDataStart();
            unsigned char* outV = GetOutputVDataStart();
            const LONG cLine = GetOutputULineSize();
            const LONG pairs = w / 2;
            for (LONG k = 0; k < h / 2; k++)
            {
                const unsigned char* y0 = in + yy[2 * k];
                const unsigned char* y1 = in + yy[2 * k + 1];
                const unsigned char* cr = in + cy[k];
                unsigned char* o0 = outY + static_cast<ptrdiff_t>(2 * k) * yLine;
                unsigned char* o1 = o0 + yLine;
                unsigned char* ou = outU + static_cast<ptrdiff_t>(k) * cLine;
                unsigned char* ov = outV + static_cast<ptrdiff_t>(k) * cLine;
                for (LONG j = 0; j < pairs; j++)
                {
                    const LONG a = yx[2 * j], c = yx[2 * j + 1];
                    read(y0 + a, r, g, b);
                    o0[2 * j] = cs.Y(r, g, b);
                    read(y0 + c, r, g, b);
                    o0[2 * j + 1] = cs.Y(r, g, b);
                    read(y1 + a, r, g, b);
                    o1[2 * j] = cs.Y(r, g, b);
                    read(y1 + c, r, g, b);
                    o1[2 * j + 1] = cs.Y(r, g, b);
                    if (Grey)
                    {
                        ou[j] = greyU;
                        ov[j] = greyV;
                    }
                    else
                    {
                        read(cr + cx[j], r, g, b);
                        ou[j] = cs.Cb(r, g, b);
                        ov[j] = cs.Cr(r, g, b);
                    }
                }
            }
            break;
        }
        case ColorLuminance:
            for (LONG i = 0; i < h; i++)
            {
                const unsigned char* yr = in + yy[i];
                unsigned char* o = outY + static_cast<ptrdiff_t>(i) * yLine;
                for (LONG j = 0; j < w; j++)
                {
                    read(yr + yx[j], r, g, b);
                    o[j] = cs.Y(r, g, b);
                }
            }
            break;
        default:
            // YVU9 is written only at its borders; 202, 203 and 206 not at all.
            break;
    }
}

template <bool Grey>
void CRgbtoYuvVideoScaler::ScaleRgb()
{
    switch (mInputColor)
    {
        case ColorRgbx32:
            ScaleRows<Grey>(SRgbReader<0, 1, 2>());
            break;
        case ColorXbgr32:
            ScaleRows<Grey>(SRgbReader<3, 2, 1>());
            break;
        default:
            ScaleRows<Grey>(SRgbReader<2, 1, 0>());
            break;
    }
}

void CRgbtoYuvVideoScaler::ColorScaleSelf()
{
    ScaleRgb<false>();
}

void CRgbtoYuvVideoScaler::GreyScaleScaleSelf()
{
    ScaleRgb<true>();
}

void CRgb16toYuvVideoScaler::ColorScaleSelf()
{
    ScaleRows<false>(Rgb16ReaderOf(mInputColor));
}

void CRgb16toYuvVideoScaler::GreyScaleScaleSelf()
{
    ScaleRows<true>(Rgb16ReaderOf(mInputColor));
}
