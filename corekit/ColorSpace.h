/*
 * Converts 8-bit pixels between RGB and YCbCr by adding one table entry per component, shifting
 * the sum down and clamping it through Limit. The 16-bit RGB helpers first spread a pixel's fields
 * into three bytes and then use the same RGB to YCbCr functions. All conversions share the static
 * tables, so Initialize has to come first; before it, Limit returns 0 for every value in its
 * range.
 */
#pragma once

#include "corekit/ColorFormat.h"
#include "corekit/Export.h"
#include "win32/Types.h"

// The fixed-point tables of the RGB <-> YCbCr conversions (BT.601, video-range levels, truncating
// shifts) and the per-format size rules. Built once when the library loads; read-only afterwards.
class COREKIT_API UColorSpace
{
public:
    // Running it again writes the same values, but a conversion on another thread must not overlap
    // the first run.
    static void Initialize();

    // v clamped to 0 ... 255; defined for -384 <= v <= 639.
    static unsigned char Limit(LONG v) { return sCliping[v]; }

    // The added 4096 is 16 x 256 and puts black at 16; white gives (220 x 255 + 4096) >> 8 = 235.
    static unsigned char RGBtoY(unsigned char r, unsigned char g, unsigned char b)
    {
        return Limit((sRedCy[r] + sGreenCy[g] + sBlueCy[b] + 4096) >> 8);
    }
    // The three coefficients sum to 0, so every grey gives 32768 >> 8 = 128. Pure blue gives 61328
    // >> 8 = 239.
    static unsigned char RGBtoCb(unsigned char r, unsigned char g, unsigned char b)
    {
        return Limit((sRedCb[r] + sGreenCb[g] + sBlueCb[b] + 32768) >> 8);
    }
    // Here too the coefficients cancel for greys, which gives 128; pure red reaches 239 and cyan
    // 16.
    static unsigned char RGBtoCr(unsigned char r, unsigned char g, unsigned char b)
    {
        return Limit((sRedCr[r] + sGreenCr[g] + sBlueCr[b] + 32768) >> 8);
    }
    // These sums are scaled by 128, hence the shift by 7. Pure red converts to y 81, cb 90, cr 239
    // and comes back as (9685 + 22644) >> 7 = 252, because both directions round down.
    static unsigned char YCbCrtoR(unsigned char y, unsigned char /*cb*/, unsigned char cr)
    {
        return Limit((sY[y] + sCrRed[cr]) >> 7);
    }
    // Both chroma terms have negative coefficients, so chroma above 128 lowers green. For the same
    // red the sum is 9685 - 11544 + 1900 = 41, which gives 0.
    static unsigned char YCbCrtoG(unsigned char y, unsigned char cb, unsigned char cr)
    {
        return Limit((sY[y] + sCrGreen[cr] + sCbGreen[cb]) >> 7);
    }
    // Has the widest swing of the three channels, from -277 to 534, which the range of Limit must
    // cover. For the same red the sum is -119; the shift makes it -1 and Limit raises that to 0.
    static unsigned char YCbCrtoB(unsigned char y, unsigned char cb, unsigned char /*cr*/)
    {
        return Limit((sY[y] + sCbBlue[cb]) >> 7);
    }

    // pixel bytes 0, 1, 2 are r, g, b.
    static void RGBtoYCbCr(const unsigned char* pixel, unsigned char* y, unsigned char* cb,
                           unsigned char* cr);
    // For callers that keep their components in 16-bit storage; the values are the same as in the
    // byte version.
    static void RGBtoYCbCr(const unsigned char* pixel, unsigned short* y, unsigned short* cb,
                           unsigned short* cr);
    // width x height 4-byte pixels in place: bytes 0, 1, 2 (r, g, b) become y, cb, cr.
    static void RGBtoYCbCr(unsigned char* data, ULONG width, ULONG height);
    // Writes r, g, b to out bytes 0, 1, 2.
    static void YCbCrtoRGB(const unsigned char* y, const unsigned char* cb, const unsigned char* cr,
                           unsigned char* out);
    // y points at two luminance values sharing cb and cr; writes out bytes 0 to 2 and 4 to 6.
    static void YCbCrtoRGB2(const unsigned char* y, const unsigned char* cb, const unsigned char* cr,
                            unsigned char* out);
    // width x height 4-byte pixels in place: bytes 0, 1, 2 (y, cb, cr) become r, g, b.
    static void YCbCrtoRGB(unsigned char* data, ULONG width, ULONG height);

    // Equals what the three YCbCr to RGB functions return for this y when cb and cr are 128, where
    // the chroma entries are 0.
    static unsigned char GreytoColor(unsigned char y) { return sGrey[y]; }

    // Drops the low 3 bits of each component and leaves bit 15 clear: (255, 128, 8) gives 0x7E01.
    static unsigned short MakeRgb555(unsigned char r, unsigned char g, unsigned char b)
    {
        return static_cast<unsigned short>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
    }
    // Green keeps 6 bits here, so it loses only 2: (255, 128, 8) gives 0xFC01.
    static unsigned short MakeRgb565(unsigned char r, unsigned char g, unsigned char b)
    {
        return static_cast<unsigned short>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    }

    // The shift has to belong to the mask, so that the field's top bit lands on bit 7. The low
    // bits stay 0, so full red comes out as 248, not 255. With 0xF800 and a shift of 7 the cast
    // would cut 0x1F0 down to 0xF0.
    static unsigned char RGB16toR(unsigned short pixel, unsigned short mask, unsigned char shift)
    {
        return static_cast<unsigned char>((pixel & mask) >> shift);
    }
    static unsigned char RGB16toG(unsigned short pixel, unsigned short mask, unsigned char shift)
    {
        return static_cast<unsigned char>((pixel & mask) >> shift);
    }
    // Shifts left, unlike red and green, because the blue field lies in the lowest bits: 0x1F << 3
    // = 248.
    static unsigned char RGB16toB(unsigned short pixel, unsigned short mask, unsigned char shift)
    {
        return static_cast<unsigned char>((pixel & mask) << shift);
    }
    // For callers that hold the layout in variables; the masks and shifts must all describe the
    // same one.
    static unsigned char RGB16toY(unsigned short pixel, unsigned short rMask, unsigned char rShift,
                                  unsigned short gMask, unsigned char gShift, unsigned short bMask,
                                  unsigned char bShift)
    {
        return RGBtoY(RGB16toR(pixel, rMask, rShift), RGB16toG(pixel, gMask, gShift),
                      RGB16toB(pixel, bMask, bShift));
    }
    static unsigned char RGB16toCb(unsigned short pixel, unsigned short rMask, unsigned char rShift,
                                   unsigned short gMask, unsigned char gShift, unsigned short bMask,
                                   unsigned char bShift)
    {
        return RGBtoCb(RGB16toR(pixel, rMask, rShift), RGB16toG(pixel, gMask, gShift),
                       RGB16toB(pixel, bMask, bShift));
    }
    static unsigned char RGB16toCr(unsigned short pixel, unsigned short rMask, unsigned char rShift,
                                   unsigned short gMask, unsigned char gShift, unsigned short bMask,
                                   unsigned char bShift)
    {
        return RGBtoCr(RGB16toR(pixel, rMask, rShift), RGB16toG(pixel, gMask, gShift),
                       RGB16toB(pixel, bMask, bShift));
    }

    // The 555 masks skip bit 15, so its value has no effect on the result.
    static unsigned char RGB555toR(unsigned short p) { return RGB16toR(p, sRGB555RMask, sRGB555RShift); }
    static unsigned char RGB555toG(unsigned short p) { return RGB16toG(p, sRGB555GMask, sRGB555GShift); }
    static unsigned char RGB555toB(unsigned short p) { return RGB16toB(p, sRGB555BMask, sRGB555BShift); }
    static unsigned char RGB565toR(unsigned short p) { return RGB16toR(p, sRGB565RMask, sRGB565RShift); }
    static unsigned char RGB565toG(unsigned short p) { return RGB16toG(p, sRGB565GMask, sRGB565GShift); }
    static unsigned char RGB565toB(unsigned short p) { return RGB16toB(p, sRGB565BMask, sRGB565BShift); }
    // White, 0x7FFF, expands to 248 in each channel and so gives 58656 >> 8 = 229 rather than 235.
    static unsigned char RGB555toY(unsigned short p)
    {
        return RGBtoY(RGB555toR(p), RGB555toG(p), RGB555toB(p));
    }
    static unsigned char RGB555toCb(unsigned short p)
    {
        return RGBtoCb(RGB555toR(p), RGB555toG(p), RGB555toB(p));
    }
    static unsigned char RGB555toCr(unsigned short p)
    {
        return RGBtoCr(RGB555toR(p), RGB555toG(p), RGB555toB(p));
    }
    static unsigned char RGB565toY(unsigned short p)
    {
        return RGBtoY(RGB565toR(p), RGB565toG(p), RGB565toB(p));
    }
    // Green expands to 252 at most but red and blue to 248, so white is not quite neutral: 0xFFFF
    // gives 126, not 128.
    static unsigned char RGB565toCb(unsigned short p)
    {
        return RGBtoCb(RGB565toR(p), RGB565toG(p), RGB565toB(p));
    }
    static unsigned char RGB565toCr(unsigned short p)
    {
        return RGBtoCr(RGB565toR(p), RGB565toG(p), RGB565toB(p));
    }

    // These four read none of the tables, so they also work before Initialize.
    static unsigned char GetPixelSize(EColorFormat format);
    static short GetLineSize(EColorFormat format, unsigned short width);
    static LONG GetImageSize(unsigned short bitsPerPixel, unsigned short width, unsigned short height);
    static bool GetTopDown(EColorFormat format, int height);

    // Indexed by an unsigned char, so 256 entries cover every input without a range check. The
    // entries of these nine tables are scaled by 256.
    static LONG sRedCy[256], sGreenCy[256], sBlueCy[256];
    static LONG sRedCb[256], sGreenCb[256], sBlueCb[256];
    static LONG sRedCr[256], sGreenCr[256], sBlueCr[256];
    // Scaled by 128 instead, so their sums need a shift by 7 and cannot be mixed with those above.
    static LONG sY[256], sCrRed[256], sCbGreen[256], sCrGreen[256], sCbBlue[256];
    // 384 entries for negative values and 640 from 0 up.
    static unsigned char sClipingTable[1024];
    static const unsigned char* const sCliping; // sClipingTable's entry for 0
    static unsigned char sGrey[256];

    // Initialised in the class without a definition in the source file, so pass them by value;
    // taking an address or binding a reference would need one.
    static const unsigned short sRGB555RMask = 0x7C00, sRGB555GMask = 0x03E0, sRGB555BMask = 0x001F;
    static const unsigned short sRGB565RMask = 0xF800, sRGB565GMask = 0x07E0, sRGB565BMask = 0x001F;
    // Right shifts for red and green, left shifts for blue.
    static const unsigned char sRGB555RShift = 7, sRGB555GShift = 2, sRGB555BShift = 3;
    static const unsigned char sRGB565RShift = 8, sRGB565GShift = 3, sRGB565BShift = 3;

    static bool sInitialized;
};
