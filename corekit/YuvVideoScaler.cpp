#include "corekit/YuvVideoScaler.h"

#include "corekit/ColorSpace.h"

#include <cstring>

namespace
{
bool ChromaFromGrey(const CVideoProcessor& p)
{
    return p.GetInputColor() == ColorLuminance || p.GetInputUWidth() == 0 || p.GetInputUHeight() == 0;
}

// Maps of the three input planes onto output planes of the given sizes.
void BuildInputPlaneMaps(const CVideoProcessor& p, bool chromaGrey, SPlaneMaps& y, SPlaneMaps& u,
                         SPlaneMaps& v, unsigned short yWidth, unsigned short yHeight, unsigned short cWidth,
                         unsigned short cHeight, bool columns)
{
    const short cGap = chromaGrey ? 0 : (columns ? p.GetInputUBytePerPixel() : p.GetInputULineSize());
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

struct SPlaneStarts
{
    const unsigned char* y;
    const unsigned char* u;
    const unsigned char* v;
};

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
    mChromaGrey = ChromaFromGrey(*this);
}

void CYuvVideoScaler::InitializeXMaps()
{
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
    if (mInputColor != mOutputColor || mInputWidth != mOutputWidth)
    {
        return false;
    }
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
    const unsigned char* in = GetInputYDataStart();
    unsigned char* out = GetOutputYDataStart();
    const LONG line = GetOutputYLineSize();
    const size_t bytes = static_cast<size_t>(UColorSpace::GetLineSize(mInputColor, mInputWidth));
    for (LONG i = 0; i < mOutputHeight; i++)
    {
        std::memcpy(out + static_cast<ptrdiff_t>(i) * line, in + yMap[i], bytes);
    }
}

void CYuvVideoScaler::ColorScaleSelf()
{
    if (CanCopyRows())
    {
        CopyRows();
        return;
    }
    ScaleRows<false>();
}

void CYuvVideoScaler::GreyScaleScaleSelf()
{
    ScaleRows<true>();
}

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
    const unsigned char greyU = mGreyU, greyV = mGreyV;
    const unsigned char yo = mOutputYOffset, uo = mOutputUOffset, vo = mOutputVOffset;
    unsigned char* outY = GetOutputYDataStart();
    const LONG yLine = GetOutputYLineSize();

    switch (mOutputColor)
    {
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
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
        {
            const LONG pairs = w / 2;
            for (LONG i = 0; i < h; i++)
            {
                const unsigned char* yr = in.y + yy[i];
                const unsigned char* ur = in.u + uy[i];
                const unsigned char* vr = in.v + vy[i];
                unsigned char* o = outY + static_cast<ptrdiff_t>(i) * yLine;
                for (LONG j = 0; j < pairs; j++, o += 4)
                {
                    o[yo] = yr[yx[2 * j]];
                    o[yo + 2] = yr[yx[2 * j + 1]];
                    o[uo] = Grey ? greyU : ur[ux[j]];
                    o[vo] = Grey ? greyV : vr[vx[j]];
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
    mOutputPixel = GetOutputBytePerPixel();
    mOutputLine = GetOutputLineSize();
}

void CYuvtoRgbVideoScaler::InitializeXMaps()
{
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
struct SYuvRows
{
    SPlaneStarts in;
    const LONG *yx, *yy, *ux, *uy, *vx, *vy;
    unsigned char* out;
    LONG line, width, height;
    bool pairedChroma; // output columns 2j and 2j + 1 share their chroma sample
};

SYuvRows RowsOf(const CVideoScaler& s, const SPlaneStarts& in, const SPlaneMaps& y, const SPlaneMaps& u,
                const SPlaneMaps& v, LONG line, bool pairedChroma)
{
    return {in,
            y.x.GetMap(),
            y.y.GetMap(),
            u.x.GetMap(),
            u.y.GetMap(),
            v.x.GetMap(),
            v.y.GetMap(),
            s.GetOutputDataStart(),
            line,
            s.GetOutputWidth(),
            s.GetOutputHeight(),
            pairedChroma};
}

inline void Store16(unsigned char* p, unsigned short v)
{
    std::memcpy(p, &v, 2);
}

// Every output pixel from its mapped Y, U and V by the conversion formulas; store (o, r, g, b) writes
// one pixel. Where neighbouring columns share their chroma, its terms are looked up once per pair.
template <int OutPixel, class Store>
void YuvToRgbRows(const SYuvRows r, Store store)
{
    const LONG* __restrict sy = UColorSpace::sY;
    const LONG* __restrict crRed = UColorSpace::sCrRed;
    const LONG* __restrict crGreen = UColorSpace::sCrGreen;
    const LONG* __restrict cbGreen = UColorSpace::sCbGreen;
    const LONG* __restrict cbBlue = UColorSpace::sCbBlue;
    const unsigned char* __restrict clip = UColorSpace::sCliping;
    const LONG* __restrict yx = r.yx;
    const LONG* __restrict ux = r.ux;
    const LONG* __restrict vx = r.vx;
    const LONG width = r.width, pairs = r.pairedChroma ? r.width / 2 : 0;
    for (LONG i = 0; i < r.height; i++)
    {
        const unsigned char* __restrict yr = r.in.y + r.yy[i];
        const unsigned char* __restrict ur = r.in.u + r.uy[i];
        const unsigned char* __restrict vr = r.in.v + r.vy[i];
        unsigned char* __restrict o = r.out + static_cast<ptrdiff_t>(i) * r.line;
        LONG j = 0;
        for (LONG k = 0; k < pairs; k++, j += 2, o += 2 * OutPixel)
        {
            const unsigned char u = ur[ux[j]], v = vr[vx[j]];
            const LONG red = crRed[v], green = crGreen[v] + cbGreen[u], blue = cbBlue[u];
            const LONG y0 = sy[yr[yx[j]]], y1 = sy[yr[yx[j + 1]]];
            store(o, clip[(y0 + red) >> 7], clip[(y0 + green) >> 7], clip[(y0 + blue) >> 7]);
            store(o + OutPixel, clip[(y1 + red) >> 7], clip[(y1 + green) >> 7], clip[(y1 + blue) >> 7]);
        }
        for (; j < width; j++, o += OutPixel)
        {
            const unsigned char u = ur[ux[j]], v = vr[vx[j]];
            const LONG y = sy[yr[yx[j]]];
            store(o, clip[(y + crRed[v]) >> 7], clip[(y + crGreen[v] + cbGreen[u]) >> 7],
                  clip[(y + cbBlue[u]) >> 7]);
        }
    }
}

// Every output pixel from GreytoColor of its mapped Y; store (o, grey) writes one pixel.
template <int OutPixel, class Store>
void YToRgbRows(const SYuvRows r, Store store)
{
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
    void operator()(unsigned char* o, unsigned char r, unsigned char g, unsigned char b) const
    {
        o[R] = r;
        o[G] = g;
        o[B] = b;
    }
    void operator()(unsigned char* o, unsigned char c) const { (*this)(o, c, c, c); }
};

template <template <int, class> class Rows, class... Extra>
void ToRgb(const SYuvRows& rows, EColorFormat format)
{
    switch (format)
    {
        case ColorRgb24:
            Rows<3, SRgbStore<2, 1, 0>>::Run(rows);
            break;
        case ColorRgbx32:
            Rows<4, SRgbStore<0, 1, 2>>::Run(rows);
            break;
        case ColorXbgr32:
            Rows<4, SRgbStore<3, 2, 1>>::Run(rows);
            break;
        default:
            Rows<4, SRgbStore<2, 1, 0>>::Run(rows);
            break;
    }
}

template <int OutPixel, class Store>
struct SColourRows
{
    static void Run(const SYuvRows& rows) { YuvToRgbRows<OutPixel>(rows, Store()); }
};

template <int OutPixel, class Store>
struct SGreyRows
{
    static void Run(const SYuvRows& rows) { YToRgbRows<OutPixel>(rows, Store()); }
};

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
    const SPlaneStarts in = InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU,
                                        &mGreyV);
    ToRgb<SGreyRows>(RowsOf(*this, in, mYPlane, mUPlane, mVPlane, mOutputLine, false), mOutputColor);
}

void CYuvtoRgbVideoScaler::ColorScaleSelfYuvtoRgb()
{
    if (mOutputWidth == 0 || mOutputHeight == 0)
    {
        return;
    }
    const SPlaneStarts in = InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU,
                                        &mGreyV);
    const bool paired = ChromaPairs(mUPlane, mVPlane, mOutputWidth);
    ToRgb<SColourRows>(RowsOf(*this, in, mYPlane, mUPlane, mVPlane, mOutputLine, paired), mOutputColor);
}

// ---------------------------------------------------------------------------------------------------
// CYuvtoRgb16VideoScaler

namespace
{
template <bool To565>
struct SRgb16Store
{
    void operator()(unsigned char* o, unsigned char r, unsigned char g, unsigned char b) const
    {
        Store16(o, To565 ? UColorSpace::MakeRgb565(r, g, b) : UColorSpace::MakeRgb555(r, g, b));
    }
    void operator()(unsigned char* o, unsigned char c) const { (*this)(o, c, c, c); }
};
} // namespace

void CYuvtoRgb16VideoScaler::ScaleSelfYtoRgb()
{
    if (mOutputWidth == 0 || mOutputHeight == 0)
    {
        return;
    }
    const SPlaneStarts in = InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU,
                                        &mGreyV);
    const SYuvRows rows = RowsOf(*this, in, mYPlane, mUPlane, mVPlane, mOutputLine, false);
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
    const SPlaneStarts in = InputStarts(*this, mChromaGrey, mInputYOffset, mInputUOffset, mInputVOffset, &mGreyU,
                                        &mGreyV);
    const SYuvRows rows =
        RowsOf(*this, in, mYPlane, mUPlane, mVPlane, mOutputLine, ChromaPairs(mUPlane, mVPlane, mOutputWidth));
    if (mOutputColor == ColorRgb565)
        YuvToRgbRows<2>(rows, SRgb16Store<true>());
    else
        YuvToRgbRows<2>(rows, SRgb16Store<false>());
}
