/*
 * Fills the lookup tables that the inline conversions in the class read, and applies those
 * conversions to single pixels and whole frames. Initialize has to run before the first
 * conversion, since the tables hold zeros until then. The functions at the end work out pixel,
 * line and frame sizes and the line order from a format without touching the tables.
 */
#include "corekit/ColorSpace.h"

LONG UColorSpace::sRedCy[256], UColorSpace::sGreenCy[256], UColorSpace::sBlueCy[256];
LONG UColorSpace::sRedCb[256], UColorSpace::sGreenCb[256], UColorSpace::sBlueCb[256];
LONG UColorSpace::sRedCr[256], UColorSpace::sGreenCr[256], UColorSpace::sBlueCr[256];
LONG UColorSpace::sY[256], UColorSpace::sCrRed[256], UColorSpace::sCbGreen[256], UColorSpace::sCrGreen[256],
    UColorSpace::sCbBlue[256];
unsigned char UColorSpace::sClipingTable[1024];
// Points at entry 384, so that negative sums down to -384 can index the table directly.
const unsigned char* const UColorSpace::sCliping = UColorSpace::sClipingTable + 384;
unsigned char UColorSpace::sGrey[256];
bool UColorSpace::sInitialized = false;

void UColorSpace::Initialize()
{
    // Each entry is a coefficient times its byte value; the entries from sY on also subtract the
    // level's offset first, so sY[16] and the chroma entries at 128 are 0.
    for (LONG i = 0; i < 256; i++)
    {
        sRedCy[i] = 66 * i;
        sGreenCy[i] = 129 * i;
        sBlueCy[i] = 25 * i;
        sRedCb[i] = -38 * i;
        sGreenCb[i] = -74 * i;
        sBlueCb[i] = 112 * i;
        sRedCr[i] = 112 * i;
        sGreenCr[i] = -94 * i;
        sBlueCr[i] = -18 * i;
        sY[i] = 149 * (i - 16);
        sCrRed[i] = 204 * (i - 128);
        sCrGreen[i] = -104 * (i - 128);
        sCbGreen[i] = -50 * (i - 128);
        sCbBlue[i] = 258 * (i - 128);
    }
    // Must come before the sGrey loop, which already calls Limit.
    for (LONG k = -384; k < 640; k++)
    {
        sClipingTable[k + 384] = static_cast<unsigned char>(k < 0 ? 0 : (k > 255 ? 255 : k));
    }
    for (int i = 0; i < 256; i++)
    {
        // Luminance 16 gives 0, 235 gives 32631 >> 7 = 254, and 236 gives 256, clamped to 255.
        sGrey[i] = Limit(sY[i] >> 7);
    }
    sInitialized = true;
}

void UColorSpace::RGBtoYCbCr(const unsigned char* pixel, unsigned char* y, unsigned char* cb,
                             unsigned char* cr)
{
    *y = RGBtoY(pixel[0], pixel[1], pixel[2]);
    *cb = RGBtoCb(pixel[0], pixel[1], pixel[2]);
    *cr = RGBtoCr(pixel[0], pixel[1], pixel[2]);
}

// The values still lie in 0 to 255; only the destination is wider.
void UColorSpace::RGBtoYCbCr(const unsigned char* pixel, unsigned short* y, unsigned short* cb,
                             unsigned short* cr)
{
    *y = RGBtoY(pixel[0], pixel[1], pixel[2]);
    *cb = RGBtoCb(pixel[0], pixel[1], pixel[2]);
    *cr = RGBtoCr(pixel[0], pixel[1], pixel[2]);
}

void UColorSpace::RGBtoYCbCr(unsigned char* data, ULONG width, ULONG height)
{
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; i++, data += 4)
    {
        // All three bytes are read before any is written, because each result depends on all of
        // them. Byte 3 keeps its value.
        const unsigned char r = data[0], g = data[1], b = data[2];
        data[0] = RGBtoY(r, g, b);
        data[1] = RGBtoCb(r, g, b);
        data[2] = RGBtoCr(r, g, b);
    }
}

void UColorSpace::YCbCrtoRGB(const unsigned char* y, const unsigned char* cb, const unsigned char* cr,
                             unsigned char* out)
{
    // The inputs are read again after out[0] is written, so out must not overlap them.
    out[0] = YCbCrtoR(*y, *cb, *cr);
    out[1] = YCbCrtoG(*y, *cb, *cr);
    out[2] = YCbCrtoB(*y, *cb, *cr);
}

void UColorSpace::YCbCrtoRGB2(const unsigned char* y, const unsigned char* cb, const unsigned char* cr,
                              unsigned char* out)
{
    YCbCrtoRGB(y, cb, cr, out);
    YCbCrtoRGB(y + 1, cb, cr, out + 4);
}

void UColorSpace::YCbCrtoRGB(unsigned char* data, ULONG width, ULONG height)
{
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; i++, data += 4)
    {
        const unsigned char y = data[0], cb = data[1], cr = data[2];
        data[0] = YCbCrtoR(y, cb, cr);
        data[1] = YCbCrtoG(y, cb, cr);
        data[2] = YCbCrtoB(y, cb, cr);
    }
}

unsigned char UColorSpace::GetPixelSize(EColorFormat format)
{
    switch (format)
    {
        case ColorRgb555:
        case ColorRgb565:
            return 2;
        case ColorRgb24:
            return 3;
        // Catches every format not named above: ColorUyvy gets 4 here, although GetLineSize counts
        // 2 bytes per pixel for it.
        default:
            return 4;
    }
}

// The result has to fit a short, which limits a 4-byte format to a width of 8191.
short UColorSpace::GetLineSize(EColorFormat format, unsigned short width)
{
    const LONG w = width;
    switch (format)
    {
        case ColorRgb555:
        case ColorRgb565:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            return static_cast<short>(2 * w);
        case ColorRgb24:
            // Lines are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes (15 + 3)
            // & ~3 = 16.
            return static_cast<short>(w % 4 == 0 ? 3 * w : (3 * w + 3) & ~3);
        default:
            return static_cast<short>(4 * w);
    }
}

LONG UColorSpace::GetImageSize(unsigned short bitsPerPixel, unsigned short width, unsigned short height)
{
    const LONG bits = static_cast<LONG>(bitsPerPixel) * width;
    LONG line = bits / 8;
    if (bitsPerPixel == 24 && bits % 32 != 0)
    {
        // Adds 4 after rounding down, which is right only for an unaligned line, hence the test on
        // bits: 15 bytes become 12 + 4 = 16, while 12 bytes stay 12.
        line = (line / 4) * 4 + 4;
    }
    return line * height;
}

bool UColorSpace::GetTopDown(EColorFormat format, int height)
{
    // Outside 100 to 107 the sign of height is ignored and the frame counts as top-down; inside,
    // only a negative height means top-down.
    if (format < 100 || format > 107)
    {
        return true;
    }
    return height < 0;
}
