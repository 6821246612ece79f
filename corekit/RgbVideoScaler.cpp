#include "corekit/RgbVideoScaler.h"

#include "corekit/ColorSpace.h"

#include <cstring>

namespace
{
inline unsigned short Load16(const unsigned char* p)
{
    unsigned short v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void Store16(unsigned char* p, unsigned short v)
{
    std::memcpy(p, &v, 2);
}

// Every output pixel of the rectangle from its mapped input pixel; the pixel sizes are fixed per call so
// the inner loop holds no multiplication.
template <int InPixel, int OutPixel, class Op>
void ForEachPixel(const unsigned char* in, const LONG* xMap, const LONG* yMap, unsigned char* out,
                  LONG outLine, LONG width, LONG height, Op op)
{
    for (LONG i = 0; i < height; i++)
    {
        const unsigned char* row = in + yMap[i];
        unsigned char* o = out + static_cast<ptrdiff_t>(i) * outLine;
        for (LONG j = 0; j < width; j++, o += OutPixel)
        {
            op(o, row + xMap[j]);
        }
    }
}

template <int InPixel, int OutPixel>
void CopyComponents(const unsigned char* in, const LONG* xMap, const LONG* yMap, unsigned char* out,
                    LONG outLine, LONG width, LONG height, const unsigned char (&inOff)[3],
                    const unsigned char (&outOff)[3])
{
    const unsigned char ir = inOff[0], ig = inOff[1], ib = inOff[2];
    const unsigned char orr = outOff[0], og = outOff[1], ob = outOff[2];
    ForEachPixel<InPixel, OutPixel>(in, xMap, yMap, out, outLine, width, height,
                                    [=](unsigned char* o, const unsigned char* p)
                                    {
                                        o[ob] = p[ib];
                                        o[og] = p[ig];
                                        o[orr] = p[ir];
                                    });
}

// RGB24 into RGB24 of the same byte order: each pixel is its three bytes. Where the source pixel's next
// byte still lies in the input rectangle's row, one 4-byte copy moves the pixel, its fourth byte landing
// on the next output pixel, which the next copy writes; the row's last pixel, and those whose source ends
// its row, take three.
void CopyPixels3(const unsigned char* in, const LONG* xMap, const LONG* yMap, unsigned char* out,
                 LONG outLine, LONG width, LONG height, LONG inRowBytes)
{
    LONG whole = 0;
    while (whole < width - 1 && xMap[whole] + 4 <= inRowBytes)
        whole++;
    for (LONG i = 0; i < height; i++)
    {
        const unsigned char* row = in + yMap[i];
        unsigned char* o = out + static_cast<ptrdiff_t>(i) * outLine;
        LONG j = 0;
        for (; j < whole; j++)
            std::memcpy(o + 3 * j, row + xMap[j], 4);
        for (; j < width; j++)
            std::memcpy(o + 3 * j, row + xMap[j], 3);
    }
}

struct SMasks
{
    unsigned short rMask, gMask, bMask;
    unsigned char rShift, gShift, bShift;
};

SMasks MasksOf(EColorFormat format)
{
    if (format == ColorRgb565)
    {
        return {UColorSpace::sRGB565RMask,  UColorSpace::sRGB565GMask,  UColorSpace::sRGB565BMask,
                UColorSpace::sRGB565RShift, UColorSpace::sRGB565GShift, UColorSpace::sRGB565BShift};
    }
    return {UColorSpace::sRGB555RMask,  UColorSpace::sRGB555GMask,  UColorSpace::sRGB555BMask,
            UColorSpace::sRGB555RShift, UColorSpace::sRGB555GShift, UColorSpace::sRGB555BShift};
}
} // namespace

void CRgbVideoScaler::InitializeInputOffset()
{
    GetRgbOffsets(mInputColor, mInputR, mInputG, mInputB);
}

void CRgbVideoScaler::InitializeOutputOffset()
{
    GetRgbOffsets(mOutputColor, mOutputR, mOutputG, mOutputB);
}

void CRgbVideoScaler::InitializeTempData()
{
    mInputPixel = GetInputBytePerPixel();
    mOutputPixel = GetOutputBytePerPixel();
    mInputLine = GetInputLineSize();
    mOutputLine = GetOutputLineSize();
}

void CRgbVideoScaler::InitializeXMaps()
{
    BuildMap(mXMap, mInputWidth, mOutputWidth, mInputPixel);
}

void CRgbVideoScaler::InitializeYMaps()
{
    BuildMap(mYMap, mInputHeight, mOutputHeight, mInputLine);
}

void CRgbVideoScaler::CopyRows()
{
    const LONG* yMap = mYMap.GetMap();
    if (!yMap)
    {
        return;
    }
    const unsigned char* in = GetInputDataStart();
    unsigned char* out = GetOutputDataStart();
    // Exactly the rectangle's bytes: a padded line size would run past a rectangle inside a wider frame.
    const size_t bytes = static_cast<size_t>(mInputWidth) * mInputPixel;
    for (LONG i = 0; i < mOutputHeight; i++)
    {
        std::memcpy(out + static_cast<ptrdiff_t>(i) * mOutputLine, in + yMap[i], bytes);
    }
}

void CRgbVideoScaler::ColorScaleSelf()
{
    if (CanCopyRows())
    {
        CopyRows();
        return;
    }
    const LONG* xMap = mXMap.GetMap();
    const LONG* yMap = mYMap.GetMap();
    if (!xMap || !yMap)
    {
        return;
    }
    const unsigned char inOff[3] = {mInputR, mInputG, mInputB};
    const unsigned char outOff[3] = {mOutputR, mOutputG, mOutputB};
    const unsigned char* in = GetInputDataStart();
    unsigned char* out = GetOutputDataStart();
    const LONG w = mOutputWidth, h = mOutputHeight;
    if (mInputPixel == 3 && mOutputPixel == 3)
    {
        if (inOff[0] == outOff[0] && inOff[1] == outOff[1] && inOff[2] == outOff[2])
            CopyPixels3(in, xMap, yMap, out, mOutputLine, w, h, static_cast<LONG>(mInputWidth) * 3);
        else
            CopyComponents<3, 3>(in, xMap, yMap, out, mOutputLine, w, h, inOff, outOff);
    }
    else if (mInputPixel == 3)
    {
        CopyComponents<3, 4>(in, xMap, yMap, out, mOutputLine, w, h, inOff, outOff);
    }
    else if (mOutputPixel == 3)
    {
        CopyComponents<4, 3>(in, xMap, yMap, out, mOutputLine, w, h, inOff, outOff);
    }
    else
    {
        CopyComponents<4, 4>(in, xMap, yMap, out, mOutputLine, w, h, inOff, outOff);
    }
}

void CRgb16VideoScaler::ColorScaleSelf()
{
    if (CanCopyRows())
    {
        CopyRows();
        return;
    }
    const LONG* xMap = mXMap.GetMap();
    const LONG* yMap = mYMap.GetMap();
    if (!xMap || !yMap)
    {
        return;
    }
    const unsigned char* in = GetInputDataStart();
    unsigned char* out = GetOutputDataStart();
    const LONG w = mOutputWidth, h = mOutputHeight;
    if (mInputColor == mOutputColor)
    {
        ForEachPixel<2, 2>(in, xMap, yMap, out, mOutputLine, w, h,
                           [](unsigned char* o, const unsigned char* p) { std::memcpy(o, p, 2); });
    }
    else if (mInputColor == ColorRgb555)
    {
        ForEachPixel<2, 2>(in, xMap, yMap, out, mOutputLine, w, h,
                           [](unsigned char* o, const unsigned char* p)
                           {
                               const unsigned v = Load16(p);
                               Store16(o, static_cast<unsigned short>(((v >> 5) << 6) + (v & 0x1F)));
                           });
    }
    else
    {
        ForEachPixel<2, 2>(in, xMap, yMap, out, mOutputLine, w, h,
                           [](unsigned char* o, const unsigned char* p)
                           {
                               const unsigned v = Load16(p);
                               Store16(o, static_cast<unsigned short>(((v >> 1) & 0x7FE0) + (v & 0x1F)));
                           });
    }
}

namespace
{
template <int OutPixel>
void Rgb16ToRgb(const unsigned char* in, const LONG* xMap, const LONG* yMap, unsigned char* out, LONG outLine,
                LONG width, LONG height, const SMasks& m, unsigned char orr, unsigned char og,
                unsigned char ob)
{
    ForEachPixel<2, OutPixel>(in, xMap, yMap, out, outLine, width, height,
                              [=](unsigned char* o, const unsigned char* p)
                              {
                                  const unsigned short v = Load16(p);
                                  o[orr] = UColorSpace::RGB16toR(v, m.rMask, m.rShift);
                                  o[og] = UColorSpace::RGB16toG(v, m.gMask, m.gShift);
                                  o[ob] = UColorSpace::RGB16toB(v, m.bMask, m.bShift);
                              });
}

template <int InPixel, bool To565>
void RgbToRgb16(const unsigned char* in, const LONG* xMap, const LONG* yMap, unsigned char* out, LONG outLine,
                LONG width, LONG height, unsigned char ir, unsigned char ig, unsigned char ib)
{
    ForEachPixel<InPixel, 2>(in, xMap, yMap, out, outLine, width, height,
                             [=](unsigned char* o, const unsigned char* p)
                             {
                                 Store16(o, To565 ? UColorSpace::MakeRgb565(p[ir], p[ig], p[ib])
                                                  : UColorSpace::MakeRgb555(p[ir], p[ig], p[ib]));
                             });
}
} // namespace

void CRgb16toRgbVideoScaler::ColorScaleSelf()
{
    const LONG* xMap = mXMap.GetMap();
    const LONG* yMap = mYMap.GetMap();
    if (!xMap || !yMap)
    {
        return;
    }
    const SMasks masks = MasksOf(mInputColor);
    const unsigned char* in = GetInputDataStart();
    unsigned char* out = GetOutputDataStart();
    if (mOutputPixel == 3)
    {
        Rgb16ToRgb<3>(in, xMap, yMap, out, mOutputLine, mOutputWidth, mOutputHeight, masks, mOutputR,
                      mOutputG, mOutputB);
    }
    else
    {
        Rgb16ToRgb<4>(in, xMap, yMap, out, mOutputLine, mOutputWidth, mOutputHeight, masks, mOutputR,
                      mOutputG, mOutputB);
    }
}

void CRgbtoRgb16VideoScaler::ColorScaleSelf()
{
    const LONG* xMap = mXMap.GetMap();
    const LONG* yMap = mYMap.GetMap();
    if (!xMap || !yMap)
    {
        return;
    }
    const unsigned char* in = GetInputDataStart();
    unsigned char* out = GetOutputDataStart();
    const LONG w = mOutputWidth, h = mOutputHeight;
    const bool to565 = mOutputColor == ColorRgb565;
    if (mInputPixel == 3)
    {
        if (to565)
            RgbToRgb16<3, true>(in, xMap, yMap, out, mOutputLine, w, h, mInputR, mInputG, mInputB);
        else
            RgbToRgb16<3, false>(in, xMap, yMap, out, mOutputLine, w, h, mInputR, mInputG, mInputB);
    }
    else
    {
        if (to565)
            RgbToRgb16<4, true>(in, xMap, yMap, out, mOutputLine, w, h, mInputR, mInputG, mInputB);
        else
            RgbToRgb16<4, false>(in, xMap, yMap, out, mOutputLine, w, h, mInputR, mInputG, mInputB);
    }
}
