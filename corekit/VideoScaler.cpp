#include "corekit/VideoScaler.h"

#include "corekit/ColorSpace.h"

#include <algorithm>
#include <cstring>

void CVideoScaler::SetInputData(unsigned char* data)
{
    if (data != mInputData)
    {
        mBlacked = false;
    }
    CVideoProcessor::SetInputData(data);
}

void CVideoScaler::ResetFlags()
{
    mInitialized = false;
    mBlacked = false;
}

void CVideoScaler::SetTargetWidth(unsigned short width)
{
    if (SetExtent(mTargetWidth, mOutputX, mOutputWidth, width))
        ResetFlags();
}

void CVideoScaler::SetTargetHeight(unsigned short height)
{
    if (SetExtent(mTargetHeight, mOutputY, mOutputHeight, height))
        ResetFlags();
}

void CVideoScaler::SetOutputX(short x)
{
    x = AdjustOutputX(x);
    if (x != mOutputX)
    {
        mOutputX = x;
        ResetFlags();
    }
}

#define COREKIT_SCALER_SETTER(name, type, member)                                                            \
    void CVideoScaler::name(type value)                                                                      \
    {                                                                                                        \
        if (value != member)                                                                                 \
        {                                                                                                    \
            member = value;                                                                                  \
            ResetFlags();                                                                                    \
        }                                                                                                    \
    }
COREKIT_SCALER_SETTER(SetOutputY, short, mOutputY)
COREKIT_SCALER_SETTER(SetOutputWidth, unsigned short, mOutputWidth)
COREKIT_SCALER_SETTER(SetOutputHeight, unsigned short, mOutputHeight)
COREKIT_SCALER_SETTER(SetOutputImageWidth, short, mOutputImageWidth)
COREKIT_SCALER_SETTER(SetOutputImageHeight, short, mOutputImageHeight)
#undef COREKIT_SCALER_SETTER

void CVideoScaler::SetOutputColor(EColorFormat color)
{
    if (color != mOutputColor)
    {
        mOutputColor = color;
        ResetFlags();
        mOutputX = AdjustOutputX(mOutputX);
    }
}

void CVideoScaler::SetOutputData(unsigned char* data)
{
    if (data != mOutputData)
    {
        mOutputData = data;
        mBlacked = false;
    }
}

void CVideoScaler::Scale()
{
    if (!mInitialized)
    {
        Initialize();
        mInitialized = true;
    }
    if (!mBlacked)
    {
        Black();
        mBlacked = true;
    }
    ScaleSelf();
}

void CVideoScaler::Initialize()
{
    InitializeInputOffset();
    InitializeOutputOffset();
    InitializeTempData();
    InitializeXMaps();
    InitializeYMaps();
}

void CVideoScaler::InitializeXMaps()
{
    mXMap.SetGap(1);
    mXMap.SetInputLength(mInputWidth);
    mXMap.SetOutputLength(mOutputWidth);
    mXMap.Initialize();
}

void CVideoScaler::InitializeYMaps()
{
    mYMap.SetGap(static_cast<short>(mFrameWidth));
    mYMap.SetInputLength(mInputHeight);
    mYMap.SetOutputLength(mOutputHeight);
    mYMap.Initialize();
}

void CVideoScaler::BuildMap(CMemoryMap& map, unsigned short inputLength, unsigned short outputLength,
                            short gap)
{
    map.SetGap(gap);
    map.SetInputLength(inputLength);
    map.SetOutputLength(outputLength);
    map.Initialize();
}

bool CVideoScaler::IsReadableColor(EColorFormat format)
{
    switch (format)
    {
        case ColorRgb555:
        case ColorRgb565:
        case ColorRgb24:
        case ColorRgbx32:
        case ColorXbgr32:
        case ColorRgba32:
        case ColorRgb32:
        case ColorAyuv:
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
        case ColorIyuv:
        case ColorYv12:
        case ColorYvu9:
        case ColorLuminance:
            return true;
        default:
            return false;
    }
}

bool CVideoScaler::HasInput() const
{
    return mInputData && IsReadableColor(mInputColor) && mInputWidth > 0 && mInputHeight > 0 &&
           mInputX + mInputWidth <= mFrameWidth && mInputY + mInputHeight <= mFrameHeight &&
           (mInputImageWidth == 0 || mInputImageWidth >= mFrameWidth) &&
           (mInputImageHeight == 0 || mInputImageHeight >= mFrameHeight);
}

bool CVideoScaler::HasOutput() const
{
    return mOutputData && mOutputX >= 0 && mOutputY >= 0 && mOutputX + mOutputWidth <= mTargetWidth &&
           mOutputY + mOutputHeight <= mTargetHeight &&
           (mOutputImageWidth == 0 || mOutputImageWidth >= mTargetWidth) &&
           (mOutputImageHeight == 0 || mOutputImageHeight >= mTargetHeight);
}

void CVideoScaler::ScaleSelf()
{
    // A rectangle outside its frame would read or write past the buffers: only the borders are drawn.
    if (!HasInput() || !HasOutput())
    {
        return;
    }
    if (mColor)
    {
        ColorScaleSelf();
    }
    else
    {
        GreyScaleScaleSelf();
    }
}

void CVideoScaler::GetYuvOffsets(EColorFormat format, unsigned char& y, unsigned char& u, unsigned char& v)
{
    switch (format)
    {
        case ColorAyuv:
            y = 1, u = 2, v = 3;
            break;
        case ColorUyvy:
            y = 1, u = 0, v = 2;
            break;
        case ColorYuy2:
            y = 0, u = 1, v = 3;
            break;
        case ColorYvyu:
            y = 0, u = 3, v = 1;
            break;
        default:
            y = 0, u = 0, v = 0;
            break;
    }
}

void CVideoScaler::GetRgbOffsets(EColorFormat format, unsigned char& r, unsigned char& g, unsigned char& b)
{
    switch (format)
    {
        case ColorRgbx32:
            r = 0, g = 1, b = 2;
            break;
        case ColorXbgr32:
            r = 3, g = 2, b = 1;
            break;
        default:
            r = 2, g = 1, b = 0;
            break;
    }
}

short CVideoScaler::GetOutputLineSize() const
{
    return UColorSpace::GetLineSize(mOutputColor, GetOutputLineWidth());
}

unsigned char* CVideoScaler::GetOutputDataStart() const
{
    if (!mOutputData)
    {
        return nullptr;
    }
    const ptrdiff_t row = mFlip ? static_cast<ptrdiff_t>(mTargetHeight) - mOutputY - mOutputHeight : mOutputY;
    return mOutputData + row * GetOutputLineSize() +
           static_cast<ptrdiff_t>(GetOutputBytePerPixel()) * mOutputX;
}

unsigned char* CVideoScaler::GetOutputPlaneStart(bool uPlane) const
{
    if (!mOutputData)
    {
        return nullptr;
    }
    const size_t frameSize = static_cast<size_t>(mTargetWidth) * mTargetHeight;
    switch (mOutputColor)
    {
        case ColorIyuv:
            return mOutputData + (uPlane ? frameSize : frameSize * 5 / 4);
        case ColorYv12:
            return mOutputData + (uPlane ? frameSize * 5 / 4 : frameSize);
        case ColorYvu9:
            return mOutputData + (uPlane ? frameSize * 17 / 16 : frameSize);
        case ColorLuminance:
            return nullptr;
        default:
            return mOutputData;
    }
}

unsigned char* CVideoScaler::GetOutputYDataStart() const
{
    if (!mOutputData)
    {
        return nullptr;
    }
    return mOutputData + static_cast<ptrdiff_t>(GetOutputYLineSize()) * mOutputY +
           static_cast<ptrdiff_t>(GetOutputYBytePerPixel()) * mOutputX;
}

unsigned char* CVideoScaler::GetOutputUDataStart() const
{
    unsigned char* plane = GetOutputPlaneStart(true);
    if (!plane)
    {
        return nullptr;
    }
    return plane +
           static_cast<ptrdiff_t>(GetOutputULineSize()) * (mOutputY / VerticalSubsampling(mOutputColor)) +
           static_cast<ptrdiff_t>(GetOutputUBytePerPixel()) *
               (mOutputX / HorizontalSubsampling(mOutputColor));
}

unsigned char* CVideoScaler::GetOutputVDataStart() const
{
    unsigned char* plane = GetOutputPlaneStart(false);
    if (!plane)
    {
        return nullptr;
    }
    return plane +
           static_cast<ptrdiff_t>(GetOutputVLineSize()) * (mOutputY / VerticalSubsampling(mOutputColor)) +
           static_cast<ptrdiff_t>(GetOutputVBytePerPixel()) *
               (mOutputX / HorizontalSubsampling(mOutputColor));
}

unsigned char* CVideoScaler::GetOutputYLine(unsigned short row) const
{
    return mOutputData ? mOutputData + static_cast<ptrdiff_t>(row) * GetOutputYLineSize() : nullptr;
}

unsigned char* CVideoScaler::GetOutputULine(unsigned short row) const
{
    unsigned char* plane = GetOutputPlaneStart(true);
    return plane ? plane + static_cast<ptrdiff_t>(row) * GetOutputULineSize() : nullptr;
}

unsigned char* CVideoScaler::GetOutputVLine(unsigned short row) const
{
    unsigned char* plane = GetOutputPlaneStart(false);
    return plane ? plane + static_cast<ptrdiff_t>(row) * GetOutputVLineSize() : nullptr;
}

void CVideoScaler::Black()
{
    if (!mOutputData)
    {
        return;
    }
    const LONG tw = mTargetWidth, th = mTargetHeight;
    const LONG ox = mOutputX, ow = mOutputWidth, oh = mOutputHeight;
    // Flipped, an RGB picture lands at the mirrored rows (GetOutputDataStart): the bands go around
    // those rows, or an off-centre rectangle would leave a line that is neither picture nor black.
    const LONG oy = mFlip && IsRgbColor(mOutputColor) ? th - mOutputY - oh : mOutputY;
    const LONG bands[4][4] = {
        {0, 0, tw, oy}, {0, oy + oh, tw, th - oy - oh}, {0, oy, ox, oh}, {ox + ow, oy, tw - ox - ow, oh}};
    for (const auto& band : bands)
    {
        // Bands are kept inside the frame, whatever the rectangle.
        LONG x = band[0], y = band[1], w = band[2], h = band[3];
        if (x < 0)
        {
            w += x;
            x = 0;
        }
        if (y < 0)
        {
            h += y;
            y = 0;
        }
        w = std::min(w, tw - x);
        h = std::min(h, th - y);
        if (w > 0 && h > 0)
        {
            BlackRect(static_cast<unsigned short>(x), static_cast<unsigned short>(y),
                      static_cast<unsigned short>(w), static_cast<unsigned short>(h));
        }
    }
}

void CVideoScaler::BlackRect(unsigned short x, unsigned short y, unsigned short width, unsigned short height)
{
    if (!mOutputData || width == 0 || height == 0)
    {
        return;
    }
    switch (mOutputColor)
    {
        case ColorRgb555:
        case ColorRgb565:
            BlackRectRgb16(x, y, width, height);
            break;
        case ColorRgb24:
            BlackRectRgb24(x, y, width, height);
            break;
        case ColorRgbx32:
        case ColorXbgr32:
        case ColorRgba32:
        case ColorRgb32:
            BlackRectRgb32(x, y, width, height);
            break;
        case ColorAyuv:
            BlackRectYuv444(x, y, width, height);
            break;
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            BlackRectYuv422(x, y, width, height);
            break;
        case ColorIyuv:
        case ColorYv12:
            BlackRectYuv420Planar(x, y, width, height);
            break;
        case ColorYvu9:
            BlackRectYuv9Planar(x, y, width, height);
            break;
        case ColorLuminance:
            BlackRectY(x, y, width, height);
            break;
        default:
            break;
    }
}

namespace
{
void FillRect(unsigned char* plane, LONG line, LONG x, LONG y, LONG width, LONG height, unsigned char value)
{
    for (LONG row = y; row < y + height; row++)
    {
        std::memset(plane + static_cast<ptrdiff_t>(row) * line + x, value, static_cast<size_t>(width));
    }
}

// Repeats a pattern of size bytes over count pixels of each row.
void FillPattern(unsigned char* data, LONG line, LONG x, LONG y, LONG count, LONG height,
                 const unsigned char* pattern, LONG size)
{
    for (LONG row = y; row < y + height; row++)
    {
        unsigned char* out = data + static_cast<ptrdiff_t>(row) * line + static_cast<ptrdiff_t>(x) * size;
        for (LONG i = 0; i < count; i++, out += size)
        {
            std::memcpy(out, pattern, static_cast<size_t>(size));
        }
    }
}
} // namespace

void CVideoScaler::BlackRectRgb16(unsigned short x, unsigned short y, unsigned short width,
                                  unsigned short height)
{
    FillRect(mOutputData, GetOutputLineSize(), 2 * x, y, 2 * width, height, 0);
}

void CVideoScaler::BlackRectRgb24(unsigned short x, unsigned short y, unsigned short width,
                                  unsigned short height)
{
    FillRect(mOutputData, GetOutputLineSize(), 3 * x, y, 3 * width, height, 0);
}

void CVideoScaler::BlackRectRgb32(unsigned short x, unsigned short y, unsigned short width,
                                  unsigned short height)
{
    FillRect(mOutputData, GetOutputLineSize(), 4 * x, y, 4 * width, height, 0);
}

void CVideoScaler::BlackRectY(unsigned short x, unsigned short y, unsigned short width, unsigned short height)
{
    FillRect(mOutputData, GetOutputYLineSize(), x, y, width, height, 16);
}

void CVideoScaler::BlackRectYuv444(unsigned short x, unsigned short y, unsigned short width,
                                   unsigned short height)
{
    unsigned char pattern[4] = {0, 0, 0, 0};
    unsigned char yo, uo, vo;
    GetYuvOffsets(mOutputColor, yo, uo, vo);
    pattern[yo] = 16;
    pattern[uo] = 128;
    pattern[vo] = 128;
    FillPattern(mOutputData, GetOutputYLineSize(), x, y, width, height, pattern, 4);
}

void CVideoScaler::BlackRectYuv422(unsigned short x, unsigned short y, unsigned short width,
                                   unsigned short height)
{
    unsigned char pattern[4];
    unsigned char yo, uo, vo;
    GetYuvOffsets(mOutputColor, yo, uo, vo);
    pattern[yo] = 16;
    pattern[yo + 2] = 16;
    pattern[uo] = 128;
    pattern[vo] = 128;
    // Whole pixel pairs cover the band; a lone last pixel of an odd line gets the first half of a pair,
    // so that nothing is written past the line.
    const LONG linePixels = GetOutputLineWidth();
    const LONG first = x / 2;
    LONG last = (static_cast<LONG>(x) + width - 1) / 2;
    bool half = false;
    if (2 * last + 2 > linePixels)
    {
        half = 2 * last + 1 == linePixels;
        last--;
    }
    const LONG line = GetOutputYLineSize();
    if (last >= first)
    {
        FillPattern(mOutputData, line, first, y, last - first + 1, height, pattern, 4);
    }
    if (half)
    {
        for (LONG row = y; row < y + height; row++)
        {
            std::memcpy(mOutputData + static_cast<ptrdiff_t>(row) * line + 4 * (last + 1), pattern, 2);
        }
    }
}

void CVideoScaler::BlackRectYuv420Planar(unsigned short x, unsigned short y, unsigned short width,
                                         unsigned short height)
{
    FillRect(mOutputData, GetOutputYLineSize(), x, y, width, height, 22);
    BlackChroma(x, y, width, height, 2);
}

void CVideoScaler::BlackRectYuv9Planar(unsigned short x, unsigned short y, unsigned short width,
                                       unsigned short height)
{
    FillRect(mOutputData, GetOutputYLineSize(), x, y, width, height, 22);
    BlackChroma(x, y, width, height, 4);
}

void CVideoScaler::BlackChroma(unsigned short x, unsigned short y, unsigned short width,
                               unsigned short height, unsigned short factor)
{
    // Every chroma sample that a pixel of the band uses: a band of odd start or size shares its edge
    // sample with the picture, which is scaled after the bands and writes it again. Halving the
    // rectangle instead would leave the last chroma line of such a band at 0, a green line.
    const LONG line = GetOutputULineSize();
    const LONG left = x / factor, top = y / factor;
    // The planes hold whole samples only: an odd frame's last pixel line has none of its own.
    const LONG right =
        std::min<LONG>((static_cast<LONG>(x) + width + factor - 1) / factor, mTargetWidth / factor);
    const LONG bottom =
        std::min<LONG>((static_cast<LONG>(y) + height + factor - 1) / factor, mTargetHeight / factor);
    if (right <= left || bottom <= top)
        return;
    FillRect(GetOutputPlaneStart(true), line, left, top, right - left, bottom - top, 128);
    FillRect(GetOutputPlaneStart(false), line, left, top, right - left, bottom - top, 128);
}
