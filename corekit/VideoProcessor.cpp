#include "corekit/VideoProcessor.h"

#include "corekit/ColorSpace.h"

#include <cstdlib>

void CVideoProcessor::SetOriginalWidth(unsigned short width)
{
    if (SetExtent(mFrameWidth, mInputX, mInputWidth, width))
        ResetFlags();
}

void CVideoProcessor::SetOriginalHeight(unsigned short height)
{
    if (SetExtent(mFrameHeight, mInputY, mInputHeight, height))
        ResetFlags();
}

#define COREKIT_PROCESSOR_SETTER(name, type, member)                                                         \
    void CVideoProcessor::name(type value)                                                                   \
    {                                                                                                        \
        if (value != member)                                                                                 \
        {                                                                                                    \
            member = value;                                                                                  \
            ResetFlags();                                                                                    \
        }                                                                                                    \
    }
COREKIT_PROCESSOR_SETTER(SetInputX, unsigned short, mInputX)
COREKIT_PROCESSOR_SETTER(SetInputY, unsigned short, mInputY)
COREKIT_PROCESSOR_SETTER(SetInputWidth, unsigned short, mInputWidth)
COREKIT_PROCESSOR_SETTER(SetInputHeight, unsigned short, mInputHeight)
COREKIT_PROCESSOR_SETTER(SetInputImageWidth, short, mInputImageWidth)
COREKIT_PROCESSOR_SETTER(SetInputImageHeight, short, mInputImageHeight)
COREKIT_PROCESSOR_SETTER(SetInputColor, EColorFormat, mInputColor)
COREKIT_PROCESSOR_SETTER(SetFlip, bool, mFlip)
#undef COREKIT_PROCESSOR_SETTER

short CVideoProcessor::GetInputLineSize() const
{
    return AddSign(static_cast<unsigned short>(UColorSpace::GetLineSize(mInputColor, GetInputLineWidth())));
}

short CVideoProcessor::GetInputProcessingAreaLineSize() const
{
    return AddSign(static_cast<unsigned short>(UColorSpace::GetLineSize(mInputColor, mInputWidth)));
}

unsigned char CVideoProcessor::PackedBytePerPixel(EColorFormat format)
{
    switch (format)
    {
        case ColorLuminance:
            return 1;
        case ColorRgb555:
        case ColorRgb565:
            return 2;
        case ColorRgb24:
            return 3;
        default:
            return 4;
    }
}

unsigned char CVideoProcessor::LumaBytePerSample(EColorFormat format)
{
    switch (format)
    {
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
            return 2;
        case ColorIyuv:
        case ColorYv12:
        case ColorYvu9:
        case ColorLuminance:
            return 1;
        default:
            return 4;
    }
}

unsigned char CVideoProcessor::ChromaBytePerSample(EColorFormat format)
{
    switch (format)
    {
        case ColorIyuv:
        case ColorYv12:
        case ColorYvu9:
            return 1;
        case ColorLuminance:
            return 0;
        default:
            return 4;
    }
}

unsigned short CVideoProcessor::ChromaWidth(EColorFormat format, unsigned short width, bool input)
{
    switch (format)
    {
        case ColorAyuv:
            return width;
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
        case ColorIyuv:
        case ColorYv12:
            return width / 2;
        case ColorYvu9:
            return width / 4;
        case ColorLuminance:
            return input ? width : 0;
        default:
            return input ? width : width / 2;
    }
}

unsigned short CVideoProcessor::ChromaHeight(EColorFormat format, unsigned short height, bool input)
{
    switch (format)
    {
        case ColorIyuv:
        case ColorYv12:
            return height / 2;
        case ColorYvu9:
            return height / 4;
        case ColorLuminance:
            return input ? height : 0;
        default:
            return height;
    }
}

unsigned short CVideoProcessor::LumaLineSize(EColorFormat format, unsigned short lineWidth)
{
    switch (format)
    {
        case ColorAyuv:
            return static_cast<unsigned short>(4 * lineWidth);
        case ColorIyuv:
        case ColorYv12:
        case ColorYvu9:
        case ColorLuminance:
            return lineWidth;
        default:
            return static_cast<unsigned short>(2 * lineWidth);
    }
}

unsigned short CVideoProcessor::ChromaLineSize(EColorFormat format, unsigned short lineWidth)
{
    switch (format)
    {
        case ColorAyuv:
            return static_cast<unsigned short>(4 * lineWidth);
        case ColorIyuv:
        case ColorYv12:
            return lineWidth / 2;
        case ColorYvu9:
            return lineWidth / 4;
        case ColorLuminance:
            return 0;
        default:
            return static_cast<unsigned short>(2 * lineWidth);
    }
}

unsigned char CVideoProcessor::HorizontalSubsampling(EColorFormat format)
{
    switch (format)
    {
        case ColorUyvy:
        case ColorYuy2:
        case ColorYvyu:
        case ColorIyuv:
        case ColorYv12:
            return 2;
        case ColorYvu9:
            return 4;
        default:
            return 1;
    }
}

unsigned char CVideoProcessor::VerticalSubsampling(EColorFormat format)
{
    switch (format)
    {
        case ColorIyuv:
        case ColorYv12:
            return 2;
        case ColorYvu9:
            return 4;
        default:
            return 1;
    }
}

LONG CVideoProcessor::GetInputPlaneRow(unsigned char subsampling) const
{
    if (!mFlip)
    {
        return mInputY / subsampling;
    }
    // Flipped, the rectangle's first row is the frame's row height - 1 - y, walked towards the start.
    LONG row = (static_cast<LONG>(mFrameHeight) - mInputY - 1) / subsampling;
    if (subsampling > 1)
    {
        // A subsampled plane holds height / subsampling rows; an odd height would otherwise start on a
        // row past the plane's end.
        const LONG rows = mFrameHeight / subsampling;
        if (row > rows - 1)
        {
            row = rows - 1;
        }
    }
    return row < 0 ? 0 : row;
}

unsigned char* CVideoProcessor::GetInputDataStart() const
{
    if (!mInputData)
    {
        return nullptr;
    }
    const LONG line = std::abs(GetInputLineSize());
    return mInputData + static_cast<ptrdiff_t>(line) * GetInputPlaneRow(1) +
           static_cast<ptrdiff_t>(GetInputBytePerPixel()) * mInputX;
}

unsigned char* CVideoProcessor::GetInputYDataStart() const
{
    if (!mInputData)
    {
        return nullptr;
    }
    const LONG line = std::abs(GetInputYLineSize());
    return mInputData + static_cast<ptrdiff_t>(line) * GetInputPlaneRow(1) +
           static_cast<ptrdiff_t>(GetInputYBytePerPixel()) * mInputX;
}

namespace
{
// Offset of the U (or V) plane in a planar frame of width x height.
size_t PlaneOffset(EColorFormat format, bool uPlane, size_t frameSize)
{
    switch (format)
    {
        case ColorIyuv:
            return uPlane ? frameSize : frameSize * 5 / 4;
        case ColorYv12:
            return uPlane ? frameSize * 5 / 4 : frameSize;
        case ColorYvu9:
            return uPlane ? frameSize * 17 / 16 : frameSize;
        default:
            return 0;
    }
}
} // namespace

unsigned char* CVideoProcessor::GetInputUDataStart() const
{
    if (mInputColor == ColorLuminance)
    {
        return const_cast<unsigned char*>(&mGreyU);
    }
    if (!mInputData)
    {
        return nullptr;
    }
    const size_t frameSize = static_cast<size_t>(mFrameWidth) * mFrameHeight;
    const LONG line = std::abs(GetInputULineSize());
    return mInputData + PlaneOffset(mInputColor, true, frameSize) +
           static_cast<ptrdiff_t>(line) * GetInputPlaneRow(VerticalSubsampling(mInputColor)) +
           static_cast<ptrdiff_t>(GetInputUBytePerPixel()) * (mInputX / HorizontalSubsampling(mInputColor));
}

unsigned char* CVideoProcessor::GetInputVDataStart() const
{
    if (mInputColor == ColorLuminance)
    {
        return const_cast<unsigned char*>(&mGreyV);
    }
    if (!mInputData)
    {
        return nullptr;
    }
    const size_t frameSize = static_cast<size_t>(mFrameWidth) * mFrameHeight;
    const LONG line = std::abs(GetInputVLineSize());
    return mInputData + PlaneOffset(mInputColor, false, frameSize) +
           static_cast<ptrdiff_t>(line) * GetInputPlaneRow(VerticalSubsampling(mInputColor)) +
           static_cast<ptrdiff_t>(GetInputVBytePerPixel()) * (mInputX / HorizontalSubsampling(mInputColor));
}
