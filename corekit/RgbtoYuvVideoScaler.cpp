#include "corekit/RgbtoYuvVideoScaler.h"

#include "corekit/ColorSpace.h"

#include <cstring>

namespace
{
struct SRgbReader
{
    unsigned char r, g, b;
    void operator()(const unsigned char* p, unsigned char& red, unsigned char& green,
                    unsigned char& blue) const
    {
        red = p[r];
        green = p[g];
        blue = p[b];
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

// The conversion formulas with the tables held in locals for the inner loops.
struct SRgbToYuv
{
    const LONG* redCy = UColorSpace::sRedCy;
    const LONG* greenCy = UColorSpace::sGreenCy;
    const LONG* blueCy = UColorSpace::sBlueCy;
    const LONG* redCb = UColorSpace::sRedCb;
    const LONG* greenCb = UColorSpace::sGreenCb;
    const LONG* blueCb = UColorSpace::sBlueCb;
    const LONG* redCr = UColorSpace::sRedCr;
    const LONG* greenCr = UColorSpace::sGreenCr;
    const LONG* blueCr = UColorSpace::sBlueCr;
    const unsigned char* clip = UColorSpace::sCliping;

    unsigned char Y(unsigned char r, unsigned char g, unsigned char b) const
    {
        return clip[(redCy[r] + greenCy[g] + blueCy[b] + 4096) >> 8];
    }
    unsigned char Cb(unsigned char r, unsigned char g, unsigned char b) const
    {
        return clip[(redCb[r] + greenCb[g] + blueCb[b] + 32768) >> 8];
    }
    unsigned char Cr(unsigned char r, unsigned char g, unsigned char b) const
    {
        return clip[(redCr[r] + greenCr[g] + blueCr[b] + 32768) >> 8];
    }
};
} // namespace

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
            const LONG pairs = w / 2;
            for (LONG i = 0; i < h; i++)
            {
                const unsigned char* yr = in + yy[i];
                const unsigned char* cr = in + cy[i];
                unsigned char* o = outY + static_cast<ptrdiff_t>(i) * yLine;
                for (LONG j = 0; j < pairs; j++, o += 4)
                {
                    read(yr + yx[2 * j], r, g, b);
                    o[yo] = cs.Y(r, g, b);
                    read(yr + yx[2 * j + 1], r, g, b);
                    o[yo + 2] = cs.Y(r, g, b);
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
        }
        case ColorIyuv:
        case ColorYv12:
        {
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

void CRgbtoYuvVideoScaler::ColorScaleSelf()
{
    ScaleRows<false>(SRgbReader{mInputR, mInputG, mInputB});
}

void CRgbtoYuvVideoScaler::GreyScaleScaleSelf()
{
    ScaleRows<true>(SRgbReader{mInputR, mInputG, mInputB});
}

void CRgb16toYuvVideoScaler::ColorScaleSelf()
{
    ScaleRows<false>(Rgb16ReaderOf(mInputColor));
}

void CRgb16toYuvVideoScaler::GreyScaleScaleSelf()
{
    ScaleRows<true>(Rgb16ReaderOf(mInputColor));
}
